#pragma once
// A sound player on an object. Its playback time runs on unscaled time (sounds go on while the
// game is frozen) times its pitch: a clip of L seconds plays for L / pitch seconds, then stops,
// unless it loops. One-shots play beside the main clip and count for isPlaying; Stop and Pause
// take them too. Disabling the source or its object stops it; enabling it plays the clip again
// when playOnAwake is set.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/tween/tweenable.h"

namespace engine {

class AudioSource : public Behaviour, public IVolumeTweenable {
    ENGINE_COMPONENT(AudioSource)
public:
    AudioSource();
    ~AudioSource() override;

    AudioClip* clip() const { return clip_.get(); }
    void set_clip(AudioClip* clip);
    float volume() const { return volume_; }
    void set_volume(float v);  // 0 to 1
    float pitch() const { return pitch_; }
    void set_pitch(float p);  // 0 to 3; 0 holds the sound where it is
    bool loop() const { return loop_; }
    void set_loop(bool value) { loop_ = value; }
    int priority() const { return priority_; }
    void set_priority(int p);  // 0 most important, 256 least
    bool playOnAwake() const { return playOnAwake_; }
    void set_playOnAwake(bool value) { playOnAwake_ = value; }
    bool mute() const { return mute_; }
    void set_mute(bool value);

    // Plays the clip from the start (restarting it when it plays); no clip, or an empty one,
    // plays nothing.
    void Play();
    // Plays `clip` once at volume x volumeScale, without touching the main clip.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.f);
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const { return main_.active ? main_.time : 0.f; }
    void set_time(float seconds);

    float GetTweenVolume() const override { return volume(); }
    void SetTweenVolume(float v) override { set_volume(v); }

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // The audio system's frame: advances playback by `dt` unscaled seconds.
    void Advance(float dt);
    // The device is about to change, or has: voices are dropped, then started again.
    void DropVoices();
    void RestartVoices();
    void ApplyListenerPause(bool paused);

private:
    struct Voice {
        Ref<AudioClip> clip;
        float time = 0.f;
        float volumeScale = 1.f;
        int device = 0;
        bool active = false;
    };
    float EffectiveVolume(const Voice& v) const;
    void StartVoice(Voice& v, bool loop);
    void StopVoice(Voice& v);
    void Register();

    Ref<AudioClip> clip_;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    bool loop_ = false;
    int priority_ = 128;
    bool playOnAwake_ = true;
    bool mute_ = false;

    Voice main_;
    std::vector<Voice> oneShots_;
    bool paused_ = false;
};

}  // namespace engine
