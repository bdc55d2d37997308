/*
 * Drags move an unsmoothed target, and each frame the visible object is damped towards it, so
 * input events and smooth motion stay separate. Subscribe connects the input manager and Dispose
 * disconnects it, with one flag keeping the two paired. A further object can be tilted according
 * to where the moving one has got to.
 */
#include "minigames/common/drag_controller_base.h"

#include <cmath>

#include "engine/content/reflect.h"
#include "engine/core/world.h"

namespace GameMechBehaviours::MiniGames {

float DragControllerBase::HalfLifeSmoothTime(float dt, float k) {
    // The remainder halves for each unit of dt * k: 1 gives 0.5, 2 gives 0.75, and 0 gives 0.
    return 1.f - std::pow(0.5f, dt * k);
}

float DragControllerBase::LinearSmoothTime(float dt, float k) {
    return dt * k;
}

void DragControllerBase::Reflect(engine::Fields& f) {
    f.Field("_inputManager", _inputManager);
    f.Field("_movingObject", _movingObject);
    f.Field("_angularObject", _angularObject);
    f.Field("_targetPosWithoutLerp", _targetPosWithoutLerp);
    f.Field("ControlLerpSensitivity", ControlLerpSensitivity);
    f.Field("_stepSize", _stepSize);
    f.Field("_xMin", _xMin);
    f.Field("_xMax", _xMax);
    f.Field("_yMin", _yMin);
    f.Field("_yMax", _yMax);
    f.Field("_angle", _angle);
}

void DragControllerBase::Start() {
    if (SubscribeOnStart()) Subscribe();
}

void DragControllerBase::Subscribe() {
    // The flag keeps a second call from adding the handlers twice.
    if (ShirtCleaningInputManager* input = _inputManager.get(); input && !_subscribed) {
        input->OnDrag.Add(this, &DragControllerBase::Move);
        input->OnSelected.Add(this, &DragControllerBase::OnObjectSelected);
        input->OnReleased.Add(this, &DragControllerBase::OnObjectRelease);
        _subscribed = true;
    }
    // Puts the target on the object so that it does not drift off before the first drag. This
    // happens on every call, even when already subscribed.
    if (_targetPosWithoutLerp && _movingObject)
        _targetPosWithoutLerp->set_position(_movingObject->position());
}

void DragControllerBase::Dispose() {
    if (!_subscribed) return;
    // Cleared before the input manager is looked up, so the state is reset even if the manager is
    // gone.
    _subscribed = false;
    ShirtCleaningInputManager* input = _inputManager.get();
    if (!input) return;
    input->OnDrag.Remove(this, &DragControllerBase::Move);
    input->OnSelected.Remove(this, &DragControllerBase::OnObjectSelected);
    input->OnReleased.Remove(this, &DragControllerBase::OnObjectRelease);
}

void DragControllerBase::Update() {
    if (_isGameFinished || !Runs()) return;
    MoveTargetWithLerp();
}

void DragControllerBase::Move(const engine::PointerEventData& pointerData) {
    engine::Transform* target = _targetPosWithoutLerp.get();
    if (!target) return;
    // Read and written in the parent's space, so a target under a moved or turned parent stays
    // in the rectangle the clamps describe.
    _charModelPos = target->localPosition();
    // A delta of 20 with a step size of 0.01 moves the target by 0.2.
    _charModelPos.x += pointerData.delta.x * _stepSize;
    _charModelPos.y += pointerData.delta.y * _stepSize;
    _charModelPos.x = engine::Mathf::Clamp(_charModelPos.x, _xMin, _xMax);
    _charModelPos.y = engine::Mathf::Clamp(_charModelPos.y, _yMin, _yMax);
    target->set_localPosition(_charModelPos);
}

void DragControllerBase::MoveTargetWithLerp() {
    engine::Transform* moving = _movingObject.get();
    engine::Transform* target = _targetPosWithoutLerp.get();
    if (!moving || !target) return;
    const float dt = engine::Time::deltaTime();
    // World positions are used here, since the two objects may have different parents. The
    // velocity in vel carries over between frames, which SmoothDamp needs for continuous motion.
    moving->set_position(
        engine::Vec3::SmoothDamp(moving->position(), target->position(), vel, SmoothTime(dt), dt));
    if (!_angularObject) return;
    // Evaluated after the move, so the tilt matches this frame's x. An empty result leaves the
    // rotation and the stored angles as they were.
    if (auto euler = Tilt(moving->position().x)) {
        currentEulerAngles = *euler;
        _angularObject->set_rotation(engine::Quat::Euler(*euler));
    }
}

}  // namespace GameMechBehaviours::MiniGames
