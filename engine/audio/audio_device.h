#pragma once
// Where sounds go. The engine keeps each source's playback time itself, so a device only makes
// noise: the null device (the default, and the fallback when no sound card opens) plays nothing,
// and playback, lengths and isPlaying behave the same with either.
#include "engine/audio/audio_clip.h"

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;
    // Starts a voice at `startSeconds` into the clip; returns its id (> 0), or 0 when it can't
    // play. Priority 0 is the most important, 256 the least.
    virtual int Start(const AudioClip& clip, float startSeconds, bool loop, float volume, int priority) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
};

class NullAudioDevice final : public AudioDevice {
public:
    const char* name() const override { return "null"; }
    int Start(const AudioClip&, float, bool, float, int) override { return ++lastVoice_; }
    void Stop(int) override {}
    void SetPaused(int, bool) override {}
    void SetVolume(int, float) override {}

private:
    int lastVoice_ = 0;
};

}  // namespace engine
