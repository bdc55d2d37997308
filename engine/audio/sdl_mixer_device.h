#pragma once
// The sound card through SDL2_mixer: one mixer channel per voice, 32 channels; when all are busy
// a new voice takes the channel of the least important one, if it matters more. Pitch is not
// heard (the mixer has no resampling per channel); playback time still follows it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerDevice final : public AudioDevice {
public:
    // Null, with the reason in `error`, when no device opens.
    static std::unique_ptr<SdlMixerDevice> Open(std::string& error);
    ~SdlMixerDevice() override;

    const char* name() const override { return "sdl-mixer"; }
    std::string description() const;
    int Start(const AudioClip& clip, float startSeconds, bool loop, float volume, int priority) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetVolume(int voice, float volume) override;

private:
    SdlMixerDevice() = default;
    struct Channel {
        int voice = 0;
        int priority = 256;
        Mix_Chunk* partial = nullptr;  // a start part-way through the clip
    };
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int ChannelOf(int voice) const;
    void Release(int channel);

    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<Channel> channels_;
    int nextVoice_ = 1;
    int frequency_ = 0;
    int bytesPerFrame_ = 0;
};

}  // namespace engine
