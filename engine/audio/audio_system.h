#pragma once
// The world's audio: the device its sources play on, the listener's master volume and pause, and
// every playing source, advanced once a frame, first thing, by the frame's unscaled time. Each
// world has its own, so a second world neither hears nor silences the first.
#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/world.h"

namespace engine {

class AudioSource;

class AudioSystem final : public WorldSystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    // The current world's audio, made on first use; null while no world exists.
    static AudioSystem* Current() { return CurrentSystem<AudioSystem>(); }

    int Priority() const override { return -200; }
    void OnPhase(Phase phase) override;

    AudioDevice& device() { return *device_; }
    // Null puts the null device back. Sources drop their voices on the old device and restart
    // them on the new one.
    void SetDevice(std::unique_ptr<AudioDevice> device);

    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);
    bool listenerPaused() const { return listenerPaused_; }
    void SetListenerPaused(bool paused);

    void Add(AudioSource* source);
    void Remove(AudioSource* source);

private:
    std::vector<Ref<AudioSource>> Live();
    std::vector<Ref<AudioSource>> sources_;
    std::unique_ptr<AudioDevice> device_;
    float listenerVolume_ = 1.f;
    bool listenerPaused_ = false;
};

}  // namespace engine
