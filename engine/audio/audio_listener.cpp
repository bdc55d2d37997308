#include "engine/audio/audio_listener.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"

namespace engine {
namespace {
struct ListenerState {
    float volume = 1.f;
    bool pause = false;
};
ListenerState& L() {
    static ListenerState s;
    return s;
}
ENGINE_STATIC_RESET([] { L() = {}; });
}  // namespace

ENGINE_REGISTER_COMPONENT(AudioListener);

float AudioListener::volume() { return L().volume; }

void AudioListener::set_volume(float v) {
    L().volume = std::clamp(v, 0.f, 1.f);
    if (World* w = World::Current())
        if (auto* sys = w->FindSystem<AudioSystem>()) sys->VolumesChanged();
}

bool AudioListener::pause() { return L().pause; }

void AudioListener::set_pause(bool value) {
    if (L().pause == value) return;
    L().pause = value;
    if (World* w = World::Current())
        if (auto* sys = w->FindSystem<AudioSystem>()) sys->PauseChanged(value);
}

}  // namespace engine
