/*
 * Plays one main voice and any number of overlapping one-shots for a component. Each voice keeps
 * its own clip, time and device id, and Advance, not the device, moves the time and decides when a
 * voice ends. Play and PlayOneShot start voices and register the source with the world's
 * AudioSystem; the source leaves it again when stopped or when its last voice ends. Because time
 * lives here, voices can be dropped from one device and restarted on another at the same point.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource);

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

// Setting the same clip again leaves it playing. One-shots hold their own clips and play on after
// a change.
void AudioSource::set_clip(AudioClip* clip) {
    if (clip_.get() == clip) return;
    if (main_.active) {
        StopVoice(main_);
        main_ = {};
    }
    clip_ = clip;
}

void AudioSource::set_volume(float v) {
    volume_ = Mathf::Clamp01(v);
    AudioDevice& d = Audio::device();
    if (main_.active && main_.device) d.SetVolume(main_.device, EffectiveVolume(main_));
    for (auto& s : oneShots_)
        if (s.device) d.SetVolume(s.device, EffectiveVolume(s));
}

// At pitch 0 time stands still, so an active voice does not end.
void AudioSource::set_pitch(float p) { pitch_ = std::clamp(p, 0.f, 3.f); }

void AudioSource::set_priority(int p) { priority_ = std::clamp(p, 0, 256); }

void AudioSource::set_mute(bool value) {
    mute_ = value;
    // Pushes the new effective volume to the live voices; volume_ itself is unchanged, so unmuting
    // restores it.
    set_volume(volume_);
}

float AudioSource::EffectiveVolume(const Voice& v) const {
    // For example, volume 0.5, scale 0.8 and listener volume 0.5 give 0.2.
    return mute_ ? 0.f : volume_ * v.volumeScale * AudioListener::volume();
}

void AudioSource::StartVoice(Voice& v, bool loop) {
    AudioClip* c = v.clip.get();
    if (!c) return;
    AudioDevice& d = Audio::device();
    // An id of 0 means the device could not play it. The voice stays active and its time still
    // runs, only unheard.
    v.device = d.Start(*c, v.time, loop, EffectiveVolume(v), priority_);
    if (v.device && (paused_ || AudioListener::pause())) d.SetPaused(v.device, true);
}

// Clears only the device id. Clip, time and active flag survive, which set_time relies on to
// restart the voice; callers that end a voice reset the rest themselves.
void AudioSource::StopVoice(Voice& v) {
    if (v.device) Audio::device().Stop(v.device);
    v.device = 0;
}

void AudioSource::Register() {
    if (World* w = World::Current()) w->GetSystem<AudioSystem>().Add(this);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source ('{}')", name());
        return;
    }
    StopVoice(main_);
    main_ = {};
    paused_ = false;
    AudioClip* c = clip_.get();
    if (!c || c->length() <= 0.f) return;
    main_.clip = c;
    main_.active = true;
    StartVoice(main_, loop_);
    Register();
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) {
        Log::Warning("PlayOneShot was called with a null AudioClip ('{}')", name());
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source ('{}')", name());
        return;
    }
    if (clip->length() <= 0.f) return;
    Voice v;
    v.clip = clip;
    // There is no upper limit, so a scale above 1 makes the shot louder than the source's volume.
    v.volumeScale = std::max(volumeScale, 0.f);
    v.active = true;
    StartVoice(v, false);
    oneShots_.push_back(v);
    Register();
}

void AudioSource::Stop() {
    StopVoice(main_);
    main_ = {};
    for (auto& v : oneShots_) StopVoice(v);
    oneShots_.clear();
    paused_ = false;
    if (World* w = World::Current())
        if (auto* sys = w->FindSystem<AudioSystem>()) sys->Remove(this);
}

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    AudioDevice& d = Audio::device();
    if (main_.device) d.SetPaused(main_.device, true);
    for (auto& v : oneShots_)
        if (v.device) d.SetPaused(v.device, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    // Clearing our own pause is not enough to sound again: voices stay held while the listener is
    // paused.
    ApplyListenerPause(AudioListener::pause());
}

// Looks at this source's pause only, so it stays true while the listener is paused.
bool AudioSource::isPlaying() const { return !paused_ && (main_.active || !oneShots_.empty()); }

void AudioSource::set_time(float seconds) {
    if (!main_.active) return;
    AudioClip* c = main_.clip.get();
    if (!c) return;
    main_.time = std::clamp(seconds, 0.f, c->length());
    // A device has no seek, so the voice is stopped and started again from the new time.
    StopVoice(main_);
    StartVoice(main_, loop_);
}

// Checks only the source's own pause, not the listener's.
void AudioSource::Advance(float dt) {
    if (paused_) return;
    float step = dt * pitch_;
    if (main_.active) {
        AudioClip* c = main_.clip.get();
        float len = c ? c->length() : 0.f;
        main_.time += step;
        if (main_.time >= len) {
            if (loop_ && len > 0.f) {
                // Keeps the overshoot: in a 2 s clip, 1.9 s plus a step of 0.3 s wraps to 0.2 s.
                // The device voice was started as looping and is left alone. The check for a
                // positive length keeps fmod from dividing by zero when the clip is gone.
                main_.time = std::fmod(main_.time, len);
            } else {
                StopVoice(main_);
                main_ = {};
            }
        }
    }
    for (auto& v : oneShots_) {
        AudioClip* c = v.clip.get();
        v.time += step;
        if (!c || v.time >= c->length()) {
            StopVoice(v);
            // Only marked here and erased after the loop, so the vector does not change while it
            // is walked.
            v.active = false;
        }
    }
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return !v.active; }),
                    oneShots_.end());
    if (!main_.active && oneShots_.empty())
        if (World* w = World::Current())
            if (auto* sys = w->FindSystem<AudioSystem>()) sys->Remove(this);
}

// Call while the device that issued the ids is still current, because they mean nothing to
// another. Times and active flags are kept for RestartVoices.
void AudioSource::DropVoices() {
    AudioDevice& d = Audio::device();
    if (main_.device) d.Stop(main_.device);
    main_.device = 0;
    for (auto& v : oneShots_) {
        if (v.device) d.Stop(v.device);
        v.device = 0;
    }
}

// Expects DropVoices to have run; otherwise the old ids are overwritten and those voices can no
// longer be stopped. StartVoice resumes at each saved time and reapplies pause.
void AudioSource::RestartVoices() {
    if (main_.active) StartVoice(main_, loop_);
    for (auto& v : oneShots_) StartVoice(v, false);
}

void AudioSource::ApplyListenerPause(bool listenerPaused) {
    AudioDevice& d = Audio::device();
    bool hold = listenerPaused || paused_;
    if (main_.device) d.SetPaused(main_.device, hold);
    for (auto& v : oneShots_)
        if (v.device) d.SetPaused(v.device, hold);
}

void AudioSource::Reflect(Fields& f) {
    // A clip is authored by name.
    std::string clipName = clip_ ? clip_->name() : std::string();
    f.Field("clip", clipName);
    if (f.reading()) clip_ = clipName.empty() ? nullptr : AudioClip::Load(clipName);
    f.Field("volume", volume_);
    f.Field("pitch", pitch_);
    f.Field("loop", loop_);
    f.Field("priority", priority_);
    f.Field("playOnAwake", playOnAwake_);
    f.Field("mute", mute_);
    // Loaded values bypass the setters, so their limits are applied again here.
    if (f.reading()) {
        volume_ = Mathf::Clamp01(volume_);
        pitch_ = std::clamp(pitch_, 0.f, 3.f);
        priority_ = std::clamp(priority_, 0, 256);
    }
}

void AudioSource::OnEnable() {
    // Runs on each enable, not just the first, and starts the clip from the beginning because
    // OnDisable discards the voices and their times.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
