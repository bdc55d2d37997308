/*
 * Runs the level around the darts: activation publishes this manager through Instance and clears
 * the score, and Finish shows the particle and reports the win. The zones and the dart controller
 * reach it through Instance, so it has to be activated before they need it.
 */
#include "minigames/dartmyex/dart_my_ex_minigame_manager.h"

#include "core/feedback/vibration_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "engine/tween/tween.h"
#include "minigames/dartmyex/dart_board_trigger_handler.h"
#include "minigames/dartmyex/dart_controller.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(DartMyExMinigameManager);

namespace {
// A function-local static is built on first use, so no other static's initialisation can come too
// early for it.
engine::Ref<DartMyExMinigameManager>& InstanceRef() {
    static engine::Ref<DartMyExMinigameManager> instance;
    return instance;
}
ENGINE_STATIC_RESET([] { InstanceRef() = {}; });
}  // namespace

DartMyExMinigameManager* DartMyExMinigameManager::Instance() {
    return InstanceRef().get();
}

void DartMyExMinigameManager::RegisterOperations(engine::Operations<DartMyExMinigameManager>& ops) {
    ops.Add("Finish", &DartMyExMinigameManager::Finish);
    ops.Add("ExamineFinalStage", &DartMyExMinigameManager::ExamineFinalStage);
}

void DartMyExMinigameManager::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_camera", _camera);
    f.Field("_canvas", _canvas);
    f.Field("_dartController", _dartController);
    f.Field("_finishParticle", _finishParticle);
}

void DartMyExMinigameManager::OnJustBeforeMiniGameActivated(int) {
    // The latest activation wins, even while an older manager still exists.
    InstanceRef() = engine::Ref<DartMyExMinigameManager>(this);
    DartBoardTriggerHandler::Score = 0;
}

void DartMyExMinigameManager::OnJustBeforeMiniGameDeActivated() {
    Managers::VibrationManager::StopAllHaptics();
}

void DartMyExMinigameManager::ExamineFinalStage() {
    if (DartController* c = _dartController.get()) c->LastShot = true;
}

void DartMyExMinigameManager::Finish(bool isWin) {
    // Losing does not exist here, so a false result changes nothing.
    if (!isWin) return;
    // Bound to the manager, so a level torn down within the half second never touches it.
    engine::Tween::DelayedCall(gameObject(), kFinishParticleDelay, [this] {
        if (engine::GameObject* particle = _finishParticle.get()) particle->SetActive(true);
    });
    // The delay counts from the same moment as the particle's, which leaves the particle 1.5 of
    // the 2 seconds before the level finishes.
    FinishMiniGame(true, kWinFinishDelay);
}

}  // namespace GameMechBehaviours::MiniGames
