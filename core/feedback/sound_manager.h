#pragma once
// Sounds by kind. Every play is dropped while sound is off (which the built-in configuration
// makes the default); the source pool, its fades and the repeat sequence arrive with the audio
// layer.
#include <functional>
#include <string>
#include <vector>

#include "core/feedback/sound_manager_sounds_list.h"
#include "core/feedback/sound_types.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"

class SoundManager : public engine::Script {
    ENGINE_COMPONENT(SoundManager)
public:
    static SoundManager* Instance();

    virtual void Initialize(const SoundManagerSoundsList& list);
    bool soundEnabled() const;

    static void PlayOneShot(SoundTypes soundType, float pitchValue = 1.f,
                            bool playSimultaneously = true, bool playInLoop = false,
                            float volumeMultiplier = 1.f);
    static void PlayOneShotWithRandomPitch(SoundTypes soundType, float minPitchValue,
                                           float maxPitchValue, bool playSimultaneously,
                                           bool playInLoop, float volumeMultiplier);
    static void PlayWithFadeIn(SoundTypes soundType, float pitchValue, bool playSimultaneously,
                               bool playInLoop, float fadeInDuration, float fadeToValue);
    static void PlayForAWhile(SoundTypes soundType, float duration, float frequency,
                              bool playSimultaneously, bool randomPitch,
                              std::function<bool()> interruptCondition = nullptr);
    static void StopSound(SoundTypes soundType, bool fadeOut, float fadeDuration);
    static void StopAll(bool fadeOut, float fadeDuration);
    static void UpdateContinuousSoundPitchAndVolume(SoundTypes soundType, float pitch,
                                                    float volumeMultiplier);
    static void ActivateSound(bool value);

private:
    // Every play and stop goes through this gate.
    static bool CanPlay();

    std::vector<std::string> _audioClips;
};
