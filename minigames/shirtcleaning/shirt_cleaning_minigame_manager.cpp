/*
 * Ends the level once and plays the couple's reaction to the result. Finish is the gate: it
 * latches _ended, triggers both animators, then waits either to finish the minigame or to open the
 * rewarded popup. Activation publishes this object through a static reference, and deactivation
 * stops the haptics.
 */
#include "minigames/shirtcleaning/shirt_cleaning_minigame_manager.h"

#include "core/feedback/vibration_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(ShirtCleaningMinigameManager);

namespace {
engine::Ref<ShirtCleaningMinigameManager>& InstanceRef() {
    static engine::Ref<ShirtCleaningMinigameManager> instance;
    return instance;
}
// Empties the reference when the engine resets its statics, so Instance() doesn't carry a manager
// over.
ENGINE_STATIC_RESET([] { InstanceRef() = {}; });
}  // namespace

ShirtCleaningMinigameManager* ShirtCleaningMinigameManager::Instance() {
    return InstanceRef().get();
}

void ShirtCleaningMinigameManager::RegisterOperations(
    engine::Operations<ShirtCleaningMinigameManager>& ops) {
    ops.Add("Finish", &ShirtCleaningMinigameManager::Finish);
    ops.Add("AnimateCouple", &ShirtCleaningMinigameManager::AnimateCouple);
}

void ShirtCleaningMinigameManager::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_camera", _camera);
    f.Field("_canvas", _canvas);
    f.Field("_manAnimator", _manAnimator);
    f.Field("_womanAnimator", _womanAnimator);
}

void ShirtCleaningMinigameManager::OnJustBeforeMiniGameActivated(int) {
    // Every level plays the same scene.
    InstanceRef() = engine::Ref<ShirtCleaningMinigameManager>(this);
}

void ShirtCleaningMinigameManager::OnJustBeforeMiniGameDeActivated() {
    Managers::VibrationManager::StopContinuousHaptic();
    Managers::VibrationManager::StopAllHaptics();
}

// Bound as an operation too; it doesn't touch _ended, so a direct call plays the reaction without
// ending the level.
void ShirtCleaningMinigameManager::AnimateCouple(bool value) {
    const char* trigger = value ? "Win" : "Lose";
    if (auto* man = _manAnimator.get()) man->SetTrigger(trigger);
    if (auto* woman = _womanAnimator.get()) woman->SetTrigger(trigger);
}

void ShirtCleaningMinigameManager::Finish(bool isWin) {
    // The scene binds several endings; whichever comes first is the level's.
    if (_ended) return;
    // Set before the 3.5 s waits begin, so a second ending during the wait stops at the check
    // above.
    _ended = true;
    AnimateCouple(isWin);
    if (isWin) {
        FinishMiniGame(true, kWinFinishDelay);
        return;
    }
    engine::Tween::DelayedCall(gameObject(), kFailPopupDelay, [this] { OpenRewardedPopup(); });
}

}  // namespace GameMechBehaviours::MiniGames
