/*
 * Starts the brush when the man gives the signal, and ends the game once. Activation publishes the
 * instance and subscribes the brush to GameStarted; deactivation removes that subscription.
 * Finish, which content can call by name, plays the end animations and releases the brush, then
 * either reports the win or opens the rewarded popup after a delay.
 */
#include "minigames/fingerprint/fingerprint_minigame_manager.h"

#include "core/feedback/vibration_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "engine/tween/tween.h"
#include "minigames/fingerprint/fingerprint_brush_controller.h"
#include "minigames/fingerprint/man_animation_behaviour.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(FingerprintMinigameManager);

namespace {
// A local static is built on first use, so it does not depend on the order in which other files'
// statics are set up. The reset hook below empties it.
engine::Ref<FingerprintMinigameManager>& InstanceRef() {
    static engine::Ref<FingerprintMinigameManager> instance;
    return instance;
}
ENGINE_STATIC_RESET([] { InstanceRef() = {}; });
}  // namespace

FingerprintMinigameManager* FingerprintMinigameManager::Instance() {
    return InstanceRef().get();
}

FingerprintBrushController* FingerprintMinigameManager::controller() const {
    return _controller.get();
}
ManAnimationBehaviour* FingerprintMinigameManager::manAnimationBehaviour() const {
    return _manAnimationBehaviour.get();
}

void FingerprintMinigameManager::RegisterOperations(
    engine::Operations<FingerprintMinigameManager>& ops) {
    ops.Add("Finish", &FingerprintMinigameManager::Finish);
}

void FingerprintMinigameManager::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_camera", _camera);
    f.Field("_canvas", _canvas);
    f.Field("_maidAnimator", _maidAnimator);
    f.Field("_manAnimator", _manAnimator);
    f.Field("_manAnimationBehaviour", _manAnimationBehaviour);
    f.Field("_controller", _controller);
}

void FingerprintMinigameManager::OnJustBeforeMiniGameActivated(int) {
    // Every level plays the same scene.
    InstanceRef() = engine::Ref<FingerprintMinigameManager>(this);
    auto* man = _manAnimationBehaviour.get();
    auto* brush = _controller.get();
    // The brush does not subscribe by itself on start, so without this link it would ignore every
    // drag.
    if (man && brush) man->GameStarted.Add(brush, &FingerprintBrushController::Initialize);
}

void FingerprintMinigameManager::OnJustBeforeMiniGameDeActivated() {
    Managers::VibrationManager::StopAllHaptics();
}

void FingerprintMinigameManager::OnJustAfterMiniGameDeActivated() {
    auto* man = _manAnimationBehaviour.get();
    auto* brush = _controller.get();
    // Mirrors the Add made on activation, with the same object and method.
    if (man && brush) man->GameStarted.Remove(brush, &FingerprintBrushController::Initialize);
}

void FingerprintMinigameManager::Finish(bool isWin) {
    if (_gameFinished) return;
    // Set before anything else happens, so a repeated or contradicting call, such as a win after a
    // loss, changes nothing.
    _gameFinished = true;
    if (auto* maid = _maidAnimator.get()) maid->set_enabled(true);
    if (auto* man = _manAnimator.get()) man->SetTrigger("Finish");
    // Both outcomes release the finger at once, so the target cannot be dragged during the delay.
    if (auto* brush = _controller.get()) brush->Dispose();
    if (isWin) {
        FinishMiniGame(true, kWinFinishDelay);
        return;
    }
    // A loss does not call FinishMiniGame here; the level stays open for the popup's outcome.
    engine::Tween::DelayedCall(gameObject(), kFailPopupDelay, [this] { OpenRewardedPopup(); });
}

}  // namespace GameMechBehaviours::MiniGames
