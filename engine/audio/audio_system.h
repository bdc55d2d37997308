#pragma once
// Advances every playing audio source once a frame, first thing, by the frame's unscaled time.
#include <vector>

#include "engine/core/world.h"

namespace engine {

class AudioSource;

class AudioSystem final : public WorldSystem {
public:
    int Priority() const override { return -200; }
    void OnPhase(Phase phase) override;

    void Add(AudioSource* source);
    void Remove(AudioSource* source);
    void DeviceChanging();
    void DeviceChanged();
    void VolumesChanged();
    void PauseChanged(bool paused);

private:
    std::vector<Ref<AudioSource>> Live();
    std::vector<Ref<AudioSource>> sources_;
};

}  // namespace engine
