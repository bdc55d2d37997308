/*
 * Holds the state the level's pieces share: the current manager, and whether the tutorial and the
 * game are over. Activation publishes this object through Instance, after which the tutorial calls
 * go on to the handler. Finish takes effect once, and only a win is passed on to FinishMiniGame.
 */
#include "minigames/bathroomselfie/bathroom_selfie_minigame_manager.h"

#include "core/feedback/vibration_manager.h"
#include "engine/content/reflect.h"
#include "engine/core/statics.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(BathroomSelfieMinigameManager);

namespace {
// A local static is built on first use, so it does not depend on the start-up order of other
// files; the reset below empties it.
engine::Ref<BathroomSelfieMinigameManager>& InstanceRef() {
    static engine::Ref<BathroomSelfieMinigameManager> instance;
    return instance;
}
ENGINE_STATIC_RESET([] { InstanceRef() = {}; });
}  // namespace

BathroomSelfieMinigameManager* BathroomSelfieMinigameManager::Instance() {
    return InstanceRef().get();
}

void BathroomSelfieMinigameManager::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_camera", _camera);
    f.Field("_canvas", _canvas);
    f.Field("_animator", _animator);
    f.Field("_tutorialHandler", _tutorialHandler);
    f.Field("_tutorialShowCount", _tutorialShowCount);
}

void BathroomSelfieMinigameManager::OnJustBeforeMiniGameActivated(int) {
    InstanceRef() = engine::Ref<BathroomSelfieMinigameManager>(this);
}

void BathroomSelfieMinigameManager::OnJustBeforeMiniGameDeActivated() {
    Managers::VibrationManager::StopAllHaptics();
}

void BathroomSelfieMinigameManager::HandleTutorial(int index) {
    if (auto* tutorial = _tutorialHandler.get()) tutorial->ShowTutorial(index, 0.f);
}

void BathroomSelfieMinigameManager::FinishTutorial() {
    if (_tutorialFinished) return;
    if (_tutorialShowCount > 1) _tutorialFinished = true;
    if (auto* tutorial = _tutorialHandler.get()) tutorial->Finish();
}

void BathroomSelfieMinigameManager::Finish(bool isWin) {
    // The first result stands; a repeated call would otherwise schedule the finish again.
    if (_gameFinished) return;
    _gameFinished = true;
    if (auto* animator = _animator.get()) animator->set_enabled(true);
    // The delay leaves two seconds between the end of play and the reported win.
    if (isWin) FinishMiniGame(true, kWinFinishDelay);
}

}  // namespace GameMechBehaviours::MiniGames
