/*
 * Passes the master volume and pause through to the current world's AudioSystem and keeps no copy.
 * Without a world, reads give full volume and not paused, and writes are dropped.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioListener);

float AudioListener::volume() {
    AudioSystem* sys = AudioSystem::Current();
    return sys ? sys->listenerVolume() : 1.f;
}

void AudioListener::set_volume(float v) {
    if (AudioSystem* sys = AudioSystem::Current()) sys->SetListenerVolume(v);
}

bool AudioListener::pause() {
    AudioSystem* sys = AudioSystem::Current();
    return sys && sys->listenerPaused();
}

void AudioListener::set_pause(bool value) {
    if (AudioSystem* sys = AudioSystem::Current()) sys->SetListenerPaused(value);
}

}  // namespace engine
