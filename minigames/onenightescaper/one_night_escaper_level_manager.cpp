/*
 * Connects the walking man to the noise meter and ends the level when he gets out. His step event
 * raises the noise, his cooldown event sets _decreasing after a delay, and FixedUpdate feeds
 * decreases to the meter while that flag is set. Initialize must succeed before any of this is
 * connected.
 */
#include "minigames/onenightescaper/one_night_escaper_level_manager.h"

#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(OneNightEscaperLevelManager);

void OneNightEscaperLevelManager::Reflect(engine::Fields& f) {
    f.Field("PlayboyController", PlayboyController);
    f.Field("WomanAnimator", WomanAnimator);
    f.Field("DoorAnimator", DoorAnimator);
    f.Field("_eachStepNoiseFactor", _eachStepNoiseFactor);
    f.Field("_noiseDecreaseFactor", _noiseDecreaseFactor);
}

bool OneNightEscaperLevelManager::Initialize(OneNightEscaperInputManager* inputManager,
                                             NoiseMeterBehaviour* meter) {
    _noiseMeterBehaviour = engine::Ref<NoiseMeterBehaviour>(meter);
    OneNightEscaperPlayboyController* man = PlayboyController.get();
    // An empty path makes the man's Initialize fail, and then no event is subscribed.
    if (!man || !man->Initialize(inputManager)) return false;
    man->OnEscaped.Add(this, &OneNightEscaperLevelManager::LevelCompleted);
    man->OnStepTaken.Add(this, &OneNightEscaperLevelManager::MakeNoise);
    man->OnCooldownStart.Add(this, &OneNightEscaperLevelManager::NoiseCooldown);
    // The factor may be entered with either sign: 0.01 becomes -0.01, and a negative value stays
    // as it is.
    if (_noiseDecreaseFactor > 0.f) _noiseDecreaseFactor = -_noiseDecreaseFactor;
    return true;
}

void OneNightEscaperLevelManager::MakeNoise() {
    _decreasing = false;
    if (auto* meter = _noiseMeterBehaviour.get()) meter->UpdateTheBarRotation(_eachStepNoiseFactor);
}

void OneNightEscaperLevelManager::NoiseCooldown() {
    // A second release during the delay neither restarts nor doubles it.
    if (engine::Tween::IsTweening(gameObject())) return;
    engine::Ref<OneNightEscaperLevelManager> self(this);
    engine::Tween::DelayedCall(gameObject(), kCooldownDelay, [self] {
        if (auto* level = self.get()) level->_decreasing = true;
    });
}

void OneNightEscaperLevelManager::FixedUpdate() {
    if (!_decreasing) return;
    // The meter drops decreases while its 0.25 s bar movement runs, so a factor of -0.01 lowers
    // the value by at most about 0.04 per second, not by 0.01 per physics step.
    if (auto* meter = _noiseMeterBehaviour.get()) meter->UpdateTheBarRotation(_noiseDecreaseFactor);
}

void OneNightEscaperLevelManager::LevelCompleted() {
    // A cooldown still pending may set the flag again later, but the disabled meter ignores the
    // calls.
    _decreasing = false;
    NoiseMeterBehaviour* meter = _noiseMeterBehaviour.get();
    // Out of the door he can no longer be heard, whatever the bar is still doing.
    if (meter) meter->Disable();
    if (OneNightEscaperPlayboyController* man = PlayboyController.get()) {
        man->OnEscaped.Remove(this, &OneNightEscaperLevelManager::LevelCompleted);
        man->OnStepTaken.Remove(this, &OneNightEscaperLevelManager::MakeNoise);
        man->Dispose();
        if (auto* animator = man->PlayboyAnimator.get()) animator->SetTrigger("End");
    }
    if (auto* door = DoorAnimator.get()) door->SetTrigger("End");
    if (meter && meter->Animator) meter->Animator->SetTrigger("Finish");
    OnSuccess.Raise();
}

}  // namespace GameMechBehaviours::MiniGames
