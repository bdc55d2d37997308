/*
 * Turns presses and releases into darts. A press puts a new dart under the moving holder, and a
 * release hands that dart to the board and shoots it. LastShot, set from outside, makes the next
 * press bring the fire dart and makes a release end the level.
 */
#include "minigames/dartmyex/dart_controller.h"

#include "core/feedback/vibration_manager.h"
#include "core/util/random.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "minigames/dartmyex/dart_behaviour.h"
#include "minigames/dartmyex/dart_my_ex_minigame_manager.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(DartController);

void DartController::Reflect(engine::Fields& f) {
    f.Field("_fireDartPrefab", _fireDartPrefab);
    f.Field("LastShot", LastShot);
    f.Field("_blueDartPrefab", _blueDartPrefab);
    f.Field("_greenDartPrefab", _greenDartPrefab);
    f.Field("Board", Board);
    DragControllerBase::Reflect(f);
}

void DartController::Start() {
    DragControllerBase::Start();
    _enabled = true;
    CreateDart(BlueOrGreen());
}

const engine::TemplateRef& DartController::BlueOrGreen() const {
    // A draw of 0 picks blue, the other value, 1, green.
    return Utilities::Random::Range(0, 2) == 0 ? _blueDartPrefab : _greenDartPrefab;
}

void DartController::CreateDart(const engine::TemplateRef& dart) {
    auto* created = engine::Instantiate<DartBehaviour>(dart, _movingObject.get());
    // On failure _currentDart keeps the dart already thrown, so the next release throws nothing.
    if (!created) {
        engine::Log::Error("DartController: the dart template {} has no DartBehaviour", dart.path);
        return;
    }
    _currentDart = engine::Ref<DartBehaviour>(created);
}

void DartController::OnObjectSelected() {
    if (!_firstShot) {
        _firstShot = true;
        return;
    }
    Managers::VibrationManager::TransientVibration(0.32f, 0.5f);
    CreateDart(LastShot ? _fireDartPrefab : BlueOrGreen());
}

void DartController::OnObjectRelease() {
    Managers::VibrationManager::TransientVibration(0.44f, 0.15f);
    DartBehaviour* dart = _currentDart.get();
    // A dart flies once; a release without a new one in hand throws nothing.
    if (dart && !dart->shot()) {
        // Leaving the holder first keeps the dart from being dragged along as the holder drifts
        // back.
        dart->transform()->SetParent(Board.get());
        dart->Shoot();
    }
    if (_targetPosWithoutLerp) _targetPosWithoutLerp->set_position(engine::Vec3::zero);
    // The win is declared on release, before the dart can land, so a miss wins too.
    if (!LastShot) return;
    if (auto* manager = DartMyExMinigameManager::Instance()) manager->Finish(true);
    Dispose();
}

}  // namespace GameMechBehaviours::MiniGames
