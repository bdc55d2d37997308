/*
 * Ties painter, dust and brush animation to the finger, and adds a grow and a shrink to the shared
 * drag. Initialize subscribes to the input and sets the flag that Runs reports to the base class;
 * select and release then switch the three effects together.
 */
#include "minigames/fingerprint/fingerprint_brush_controller.h"

#include "core/feedback/vibration_manager.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(FingerprintBrushController);

void FingerprintBrushController::RegisterOperations(
    engine::Operations<FingerprintBrushController>& ops) {
    ops.Add("Initialize", &FingerprintBrushController::Initialize);
    ops.Add("Dispose", &FingerprintBrushController::Dispose);
}

void FingerprintBrushController::Reflect(engine::Fields& f) {
    DragControllerBase::Reflect(f);
    f.Field("_animator", _animator);
    f.Field("_hitNearby", _hitNearby);
    f.Field("_particles", _particles);
}

void FingerprintBrushController::Initialize() {
    Subscribe();
    // OutBack overshoots the shown scale of 1.4 briefly before settling on it.
    if (auto* model = _angularObject.get())
        engine::Tween::Scale(model->gameObject(), engine::Vector3(kShownScale), kScaleTime)
            .SetEase(engine::Ease::OutBack);
    // Stays true from here on, even after Dispose, so brushing() tells that the game was started,
    // not that a finger is down.
    _enabled = true;
}

void FingerprintBrushController::OnObjectSelected() {
    Managers::VibrationManager::Vibrate(HapticKind::HeavyImpact);
    if (auto* a = _animator.get()) a->set_enabled(true);
    _particles.Use(true);
    if (auto* p = _hitNearby.get()) p->set_enabled(true);
}

void FingerprintBrushController::OnObjectRelease() {
    _particles.Use(false);
    if (auto* p = _hitNearby.get()) p->set_enabled(false);
    if (auto* a = _animator.get()) a->set_enabled(false);
}

void FingerprintBrushController::Dispose() {
    // The base lets go first, then the model shrinks to zero over a quarter of a second.
    DragControllerBase::Dispose();
    if (auto* a = _animator.get()) a->set_enabled(false);
    if (auto* model = _angularObject.get())
        engine::Tween::Scale(model->gameObject(), engine::Vector3(0.f), kScaleTime)
            .SetEase(engine::Ease::InBack);
}

}  // namespace GameMechBehaviours::MiniGames
