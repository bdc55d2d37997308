/*
 * Keeps a dragged tool's target at the right depth: with the curve on, each Update rewrites the
 * target's z from the tool's world x, then runs the base class's lerp step. ApplyRule sets the
 * limits and turns the curve on together, since CurveDepth divides by _xMax.
 */
#include "minigames/shirtcleaning/brush_controller.h"

#include <cmath>

#include "core/feedback/vibration_manager.h"
#include "engine/content/reflect.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(BrushController);

void BrushController::RegisterOperations(engine::Operations<BrushController>& ops) {
    ops.Add("ApplyRule", &BrushController::ApplyRule);
    ops.Add("Dispose", &BrushController::Dispose);
}

void BrushController::Reflect(engine::Fields& f) {
    DragControllerBase::Reflect(f);
    f.Field("_useCurve", _useCurve);
}

void BrushController::OnObjectSelected() {
    Managers::VibrationManager::Vibrate(HapticKind::HeavyImpact);
}

float BrushController::CurveDepth(float x) const {
    // x over the edge rather than the edge over x, so the middle gives 0 instead of dividing by 0.
    return kCurveDepth * std::abs(x / _xMax);
}

void BrushController::Update() {
    if (_isGameFinished) return;
    if (_useCurve && _movingObject && _targetPosWithoutLerp) {
        engine::Vector3 p = _targetPosWithoutLerp->position();
        // Only z is replaced. With _xMax at 5, a tool at x = -2.5 gives 2.5 * 0.5 = 1.25.
        p.z = CurveDepth(_movingObject->position().x);
        _targetPosWithoutLerp->set_position(p);
    }
    MoveTargetWithLerp();
}

void BrushController::ApplyRule() {
    ControlLerpSensitivity = 12.f;
    _stepSize = 0.015f;
    _xMin = -5.f;
    _xMax = 5.f;
    _yMin = -4.7f;
    // Degrees per unit of x in Tilt: at x = 5 the tool's y angle is 360 - 35 = 325.
    _angle = 7.f;
    _useCurve = true;
}

}  // namespace GameMechBehaviours::MiniGames
