#pragma once
// Sounds by kind from a fixed pool of audio sources on this object. Every play and stop is
// dropped while sound is off (the configuration's switch and the player's), which the built-in
// configuration makes the default. A repeat sequence replays one sound for a while; only one
// runs at a time.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/feedback/sound_manager_sounds_list.h"
#include "core/feedback/sound_types.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/routine/routine.h"

class SoundManager : public engine::Script {
    ENGINE_COMPONENT(SoundManager)
public:
    // The game holds one; a second copy in content is an error and left out.
    static constexpr bool kUnique = true;
    // One pooled source and what the manager knows about it.
    class _AudioSource {
    public:
        explicit _AudioSource(engine::AudioSource* audioSource) : source(audioSource) {}

        // Volume fades run on game time.
        void Play(bool fadein, float fadeDuration, float ToFadeValue, bool randomPitch);
        void PlayOneShot(engine::AudioClip* clip, bool fadein, float fadeDuration,
                         float ToFadeValue);
        // A fading stop always starts from 0.6.
        void Stop(bool fadeout, float fadeDuration);
        void Reset();

        engine::Ref<engine::AudioSource> source;
        // Reserved by the repeat sequence.
        bool IsPlayingSequence = false;
        SoundTypes currentSound = SoundTypes::PopIt;
        uint64_t _tweenId = 0;
        // Bumped by every pick, so the sequence can tell its own load from a newer sound's.
        uint64_t loadSerial = 0;

    private:
        void CancelTween();
        void StartVolumeTween(float from, float to, float duration, bool resetAtEnd);
    };

    static constexpr float kFadeOutStartVolume = 0.6f;
    static constexpr float kMinRandomPitch = 0.8f;
    static constexpr float kMaxRandomPitch = 1.2f;

    static SoundManager* Instance();

    virtual void Initialize(const SoundManagerSoundsList& list);
    void InitAudioSource(engine::AudioSource* source, int priority);
    // Stops every other source first when `stopAll`; then the first idle source, else one
    // already holding this kind, else one outside the sequence, else the first.
    _AudioSource& PickMostAvailableSource(SoundTypes type, float pitch, bool stopAll,
                                          bool playInLoop, float volumeMultipler);
    bool soundEnabled() const;

    static void PlayOneShot(SoundTypes soundType, float pitchValue = 1.f,
                            bool playSimultaneously = true, bool playInLoop = false,
                            float volumeMultiplier = 1.f);
    static void PlayOneShotWithRandomPitch(SoundTypes soundType, float minPitchValue,
                                           float maxPitchValue, bool playSimultaneously,
                                           bool playInLoop, float volumeMultiplier);
    // Fades from silence to `fadeToValue`, an absolute volume.
    static void PlayWithFadeIn(SoundTypes soundType, float pitchValue, bool playSimultaneously,
                               bool playInLoop, float fadeInDuration, float fadeToValue);
    // Plays the kind every `frequency` seconds for `duration` seconds (1 + duration / frequency
    // times), unless stopped or the condition turns true.
    static void PlayForAWhile(SoundTypes soundType, float duration, float frequency,
                              bool playSimultaneously, bool randomPitch,
                              std::function<bool()> interruptCondition = nullptr);
    static void StopSound(SoundTypes soundType, bool fadeOut, float fadeDuration);
    static void StopAll(bool fadeOut, float fadeDuration);
    static void UpdateContinuousSoundPitchAndVolume(SoundTypes soundType, float pitch,
                                                    float volumeMultiplier);
    // Off silences everything at once and ends the sequence; on changes nothing.
    static void ActivateSound(bool value);

    void Reflect(engine::Fields& f) override;

    int maxSoundPlaySimultaneously = 6;
    float _defaultMasterVolume = 1.f;
    std::vector<std::string> _audioClips;
    _AudioSource* currentSource = nullptr;
    std::vector<engine::Ref<engine::AudioSource>> sources;
    std::vector<_AudioSource> sourceList;
    _AudioSource* _tempSource = nullptr;
    // Clip by kind; tests may put their own clips here.
    std::map<SoundTypes, engine::AudioClip*> AudioClips;
    bool _sequenceStarts = false;
    float _time = 0.f;

private:
    // Every play and stop goes through this gate.
    static SoundManager* Playable();
    // A kind without a playable clip is reported once and not played.
    bool HasClip(SoundTypes type);
    engine::Routine PlayForAWhileRoutine(SoundTypes soundType, float duration, float frequency,
                                         bool playSimultaneously, bool randomPitch,
                                         std::function<bool()> interruptCondition);

    std::vector<SoundTypes> _reportedMissing;
};
