/*
 * Splits tool movement into two steps: a drag moves only a target transform, and Update lets the
 * holder follow it, so a finger step never reaches the tool directly. Initialize has to come
 * first, since it records the holder's start and subscribes to the input. Reset then blocks Move
 * until Continue, while _isGameFinished stops Update but not Move.
 */
#include "minigames/tattooerase/tattoo_erase_brush_controller.h"

#include <cmath>

#include "core/feedback/vibration_manager.h"
#include "engine/content/reflect.h"
#include "minigames/tattooerase/tattoo_erase_input_manager.h"

namespace GameMechBehaviours::MiniGames::TattooErase {

ENGINE_REGISTER_COMPONENT(BrushController);

void BrushController::RegisterOperations(engine::Operations<BrushController>& ops) {
    ops.Add("ApplyRule", &BrushController::ApplyRule);
}

void BrushController::Reflect(engine::Fields& f) {
    DragControllerBase::Reflect(f);
    f.Field("_zMin", _zMin);
    f.Field("_zMax", _zMax);
    f.Field("_useCurve", _useCurve);
    f.Field("_isGameFinished", _isGameFinished);
}

void BrushController::Initialize(InputManager* inputManager) {
    _inputManager = engine::Ref<ShirtCleaningInputManager>(inputManager);
    if (_movingObject) _startPos = _movingObject->position();
    Subscribe();
}

void BrushController::Reset() {
    if (_targetPosWithoutLerp) _targetPosWithoutLerp->set_localPosition(_startPos);
    _dontMove = true;
}

void BrushController::Move(const engine::PointerEventData& pointerData) {
    engine::Transform* target = _targetPosWithoutLerp.get();
    if (_dontMove || !target) return;
    engine::Vector3 p = target->position();
    p.z = engine::Mathf::Clamp(p.z + pointerData.delta.x * _stepSize, _xMin, _xMax);
    p.y = engine::Mathf::Clamp(p.y + pointerData.delta.y * _stepSize, _yMin, _yMax);
    // Both terms are shares of their ranges. With the x range from ApplyRule, z = 4 adds 0.35 * 4
    // / 10 = 0.14. The share of y is subtracted, so a lower tool gets a larger t and a depth
    // nearer _zMax. The clamp keeps the depth between _zMin and _zMax.
    const float t = engine::Mathf::Clamp01(0.35f * p.z / (_xMax - _xMin) - p.y / (_yMax - _yMin));
    p.x = engine::Mathf::Lerp(_zMin, _zMax, t);
    _charModelPos = p;
    target->set_localPosition(p);
}

void BrushController::OnObjectSelected() {
    _moving = true;
    Managers::VibrationManager::Vibrate(HapticKind::HeavyImpact);
}

void BrushController::Update() {
    if (_isGameFinished) return;
    if (_moving) Managers::VibrationManager::Vibrate();
    engine::Transform* moving = _movingObject.get();
    engine::Transform* target = _targetPosWithoutLerp.get();
    if (_useCurve && moving && target && _xMax != 0.f) {
        engine::Vector3 p = target->position();
        // The holder's x over the edge, so the middle gives 0 instead of dividing by 0.
        p.z = kCurveDepth * std::abs(moving->position().x / _xMax);
        target->set_position(p);
    }
    // Runs after the curve step, so the holder follows this frame's corrected target.
    MoveTargetWithLerp();
    if (moving && _angularObject) {
        // Subtracting from 360 turns the tool against its z: at 7 degrees per unit, z = 2 gives
        // 346, or 14 degrees back.
        currentEulerAngles = {0.f, 360.f - moving->position().z * _angle, 0.f};
        _angularObject->set_rotation(engine::Quat::Euler(currentEulerAngles));
    }
}

void BrushController::ApplyRule() {
    _yMin = -4.7f;
    _useCurve = true;
    _angle = 7.f;
    ControlLerpSensitivity = 12.f;
    _stepSize = 0.015f;
    _xMin = -5.f;
    _xMax = 5.f;
}

}  // namespace GameMechBehaviours::MiniGames::TattooErase
