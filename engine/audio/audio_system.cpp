#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"

namespace engine {

std::vector<Ref<AudioSource>> AudioSystem::Live() {
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [](const Ref<AudioSource>& r) { return !r; }),
                   sources_.end());
    return sources_;
}

void AudioSystem::OnPhase(Phase phase) {
    if (phase != Phase::EarlyUpdate || AudioListener::pause()) return;
    float dt = Time::unscaledDeltaTime();
    // A copy: a source that stops leaves the list.
    for (auto& ref : Live())
        if (AudioSource* s = ref.get()) s->Advance(dt);
}

void AudioSystem::Add(AudioSource* source) {
    for (auto& r : sources_)
        if (r.get() == source) return;
    sources_.emplace_back(source);
}

void AudioSystem::Remove(AudioSource* source) {
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                  [&](const Ref<AudioSource>& r) { return !r || r.get() == source; }),
                   sources_.end());
}

void AudioSystem::DeviceChanging() {
    for (auto& ref : Live())
        if (AudioSource* s = ref.get()) s->DropVoices();
}

void AudioSystem::DeviceChanged() {
    for (auto& ref : Live())
        if (AudioSource* s = ref.get()) s->RestartVoices();
}

void AudioSystem::VolumesChanged() {
    for (auto& ref : Live())
        if (AudioSource* s = ref.get()) s->set_volume(s->volume());
}

void AudioSystem::PauseChanged(bool paused) {
    for (auto& ref : Live())
        if (AudioSource* s = ref.get()) s->ApplyListenerPause(paused);
}

}  // namespace engine
