#include "core/feedback/sound_manager.h"

#include "core/game/game_data_manager.h"
#include "engine/core/statics.h"

ENGINE_REGISTER_COMPONENT(SoundManager);

namespace {
engine::Ref<SoundManager>& Instance_() {
    static engine::Ref<SoundManager> instance;
    return instance;
}
ENGINE_STATIC_RESET([] { Instance_().reset(); });
}  // namespace

SoundManager* SoundManager::Instance() {
    return Instance_().get();
}

void SoundManager::Initialize(const SoundManagerSoundsList& list) {
    Instance_() = this;
    _audioClips = list.AudioClips;
}

bool SoundManager::soundEnabled() const {
    return Managers::GameDataManager::IsSoundEnabled();
}

bool SoundManager::CanPlay() {
    return Instance() && Managers::GameDataManager::IsSoundEnabled();
}

void SoundManager::PlayOneShot(SoundTypes, float, bool, bool, float) {
    if (!CanPlay()) return;
}

void SoundManager::PlayOneShotWithRandomPitch(SoundTypes, float, float, bool, bool, float) {
    if (!CanPlay()) return;
}

void SoundManager::PlayWithFadeIn(SoundTypes, float, bool, bool, float, float) {
    if (!CanPlay()) return;
}

void SoundManager::PlayForAWhile(SoundTypes, float, float, bool, bool, std::function<bool()>) {
    if (!CanPlay()) return;
}

void SoundManager::StopSound(SoundTypes, bool, float) {
    if (!CanPlay()) return;
}

void SoundManager::StopAll(bool, float) {
    if (!CanPlay()) return;
}

void SoundManager::UpdateContinuousSoundPitchAndVolume(SoundTypes, float, float) {
    if (!CanPlay()) return;
}

void SoundManager::ActivateSound(bool) {
    if (!Instance()) return;
}
