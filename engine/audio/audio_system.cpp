/*
 * Keeps the world's list of playing sources and passes on to them the frame's time and changes of
 * device, master volume and pause. Loops over sources run on the copy from Live(), since a source
 * may call Remove while it is being handled.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_source.h"

namespace engine {

// device_ is never null: SetDevice also falls back to the null device.
AudioSystem::AudioSystem() : device_(std::make_unique<NullAudioDevice>()) {}
AudioSystem::~AudioSystem() = default;

std::vector<Ref<AudioSource>> AudioSystem::Live() {
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [](const Ref<AudioSource>& r) { return !r; }),
                   sources_.end());
    return sources_;
}

void AudioSystem::OnPhase(Phase phase) {
    if (phase != Phase::EarlyUpdate || listenerPaused_) return;
    float dt = Time::unscaledDeltaTime();
    // A copy: a source that stops leaves the list.
    for (auto& ref : Live())
        if (AudioSource* s = ref.get()) s->Advance(dt);
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    // Voices are dropped first, while the device that issued their numbers still exists.
    for (auto& ref : Live())
        if (AudioSource* s = ref.get()) s->DropVoices();
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
    for (auto& ref : Live())
        if (AudioSource* s = ref.get()) s->RestartVoices();
}

void AudioSystem::SetListenerVolume(float volume) {
    // Setting each source's own volume again makes it apply the new master volume.
    listenerVolume_ = std::clamp(volume, 0.f, 1.f);
    for (auto& ref : Live())
        if (AudioSource* s = ref.get()) s->set_volume(s->volume());
}

void AudioSystem::SetListenerPaused(bool paused) {
    if (listenerPaused_ == paused) return;
    listenerPaused_ = paused;
    for (auto& ref : Live())
        if (AudioSource* s = ref.get()) s->ApplyListenerPause(paused);
}

void AudioSystem::Add(AudioSource* source) {
    for (auto& r : sources_)
        if (r.get() == source) return;
    sources_.emplace_back(source);
}

void AudioSystem::Remove(AudioSource* source) {
    // Drops expired references as well; removing an absent source does nothing.
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                  [&](const Ref<AudioSource>& r) { return !r || r.get() == source; }),
                   sources_.end());
}

}  // namespace engine
