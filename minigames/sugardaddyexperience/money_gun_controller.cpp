/*
 * Turns drags into a clamped aim target, which the model chases each frame, and presses into a
 * banknote spray with haptic pulses. The input callbacks mostly set the target and flags, and
 * Update acts on them once the first drag has cleared `_firstTouch`. Start connects press and
 * release, Initialize connects drags, and Dispose disconnects both and stops the spray. The
 * subscription flags keep a handler from being added twice.
 */
#include "minigames/sugardaddyexperience/money_gun_controller.h"

#include "core/feedback/vibration_manager.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "minigames/common/drag_controller_base.h"
#include "minigames/sugardaddyexperience/money_gun_camera_follow.h"
#include "minigames/sugardaddyexperience/money_gun_input_manager.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(MoneyGunController);

void MoneyGunController::RegisterOperations(engine::Operations<MoneyGunController>& ops) {
    ops.Add("Initialize", &MoneyGunController::Initialize);
    ops.Add("Dispose", &MoneyGunController::Dispose);
    ops.Add("EmitParticle", &MoneyGunController::EmitParticle);
}

void MoneyGunController::Reflect(engine::Fields& f) {
    f.Field("MoneyEmitter", MoneyEmitter);
    f.Field("_inputManager", _inputManager);
    f.Field("_cameraFollow", _cameraFollow);
    f.Field("_targetPosWithoutLerp", _targetPosWithoutLerp);
    f.Field("CharacterModel", CharacterModel);
    f.Field("ControlLerpSensitivity", ControlLerpSensitivity);
    f.Field("_stepSize", _stepSize);
    f.Field("_xMin", _xMin);
    f.Field("_xMax", _xMax);
    f.Field("_yMin", _yMin);
    f.Field("_yMax", _yMax);
}

void MoneyGunController::Start() {
    MoneyGunInputManager* input = _inputManager.get();
    if (!input || _pressSubscribed) return;
    input->OnReleased.Add(this, &MoneyGunController::OnObjectRelease);
    input->OnSelected.Add(this, &MoneyGunController::OnObjectSelected);
    _pressSubscribed = true;
}

void MoneyGunController::Initialize() {
    if (MoneyGunInputManager* input = _inputManager.get(); input && !_dragSubscribed) {
        input->OnDrag.Add(this, &MoneyGunController::Move);
        _dragSubscribed = true;
    }
    if (engine::Transform* model = CharacterModel.get()) {
        // Starts the target on the model, so the first drag moves on from where the shooter stands
        // instead of making him jump.
        if (engine::Transform* target = _targetPosWithoutLerp.get())
            target->set_position(model->position());
        // Keeps the model's roll: TiltFor replaces pitch and yaw but passes z through.
        _currentEulerAngles = model->eulerAngles();
    }
    if (MoneyGunCameraFollow* follow = _cameraFollow.get()) follow->set_enabled(true);
}

void MoneyGunController::Dispose() {
    if (MoneyGunInputManager* input = _inputManager.get()) {
        if (_dragSubscribed) input->OnDrag.Remove(this, &MoneyGunController::Move);
        if (_pressSubscribed) {
            input->OnReleased.Remove(this, &MoneyGunController::OnObjectRelease);
            input->OnSelected.Remove(this, &MoneyGunController::OnObjectSelected);
        }
    }
    _dragSubscribed = false;
    _pressSubscribed = false;
    _discontinuousPlaying = false;
    // With the release no longer heard, a spray still held would run on for good.
    _particleEmit = false;
    _particleEmitOnce = false;
    EmitParticle(false);
}

void MoneyGunController::Move(const engine::PointerEventData& data) {
    // Opens Update. It is cleared even when there is no target to move.
    _firstTouch = false;
    engine::Transform* target = _targetPosWithoutLerp.get();
    if (!target) return;
    engine::Vector3 p = target->position();
    // The pointer delta is scaled and then clamped: from x 0.95, a delta of 20 at step 0.01 gives
    // 1.15, held at 1 by the default limit. z stays as it was.
    p.x = engine::Mathf::Clamp(p.x + data.delta.x * _stepSize, _xMin, _xMax);
    p.y = engine::Mathf::Clamp(p.y + data.delta.y * _stepSize, _yMin, _yMax);
    // TiltFor works from this copy. The first-drag gate in Update means it is normally filled in
    // before it is used.
    _charModelPos = p;
    target->set_position(_charModelPos);
}

void MoneyGunController::OnObjectSelected() {
    // Only marks the spray as wanted. Update starts it, which is what holds it back until the
    // first drag.
    _particleEmit = true;
    _discontinuousPlaying = true;
}

void MoneyGunController::OnObjectRelease() {
    // Raised before the flags are cleared, so a listener that asks emitting() still sees the state
    // from the press.
    OnCancel.Raise();
    _discontinuousPlaying = false;
    _particleEmit = false;
    _particleEmitOnce = false;
    EmitParticle(false);
}

void MoneyGunController::EmitParticle(bool emit) {
    engine::ParticleSystem* ps = MoneyEmitter.get();
    if (!ps) return;
    // Switching emission off rather than stopping the system lets notes already in the air finish
    // their flight.
    ps->emission.enabled = emit;
    if (emit && !ps->isPlaying()) ps->Play();
}

void MoneyGunController::Update() {
    if (_firstTouch) return;
    // The second flag makes this run once per press. Release clears it so the next press can spray
    // again.
    if (_particleEmit && !_particleEmitOnce) {
        EmitParticle(true);
        _particleEmitOnce = true;
    }
    DiscontinuousVibration();
    MoveTargetWithLerp();
}

void MoneyGunController::DiscontinuousVibration() {
    // Time also adds up while no finger is down, so after a rest the first pulse comes at once.
    _elapsed += engine::Time::deltaTime();
    if (_elapsed < kPulseSeconds || !_discontinuousPlaying) return;
    // Reset to zero, so the overshoot is dropped: with frames of 0.02 s the pulses come every 0.14
    // s, not 0.125.
    _elapsed = 0.f;
    Managers::VibrationManager::TransientVibration(kPulseIntensity, kPulseSharpness);
}

engine::Vector3 MoneyGunController::TiltFor(const engine::Vector3& target,
                                            const engine::Vector3& euler) {
    // Height drives pitch and sideways offset drives yaw: a target at x 0.5, y 1 gives pitch -10
    // and yaw 3.5.
    return {target.y * kPitchPerUnit, target.x * kYawPerUnit, euler.z};
}

void MoneyGunController::MoveTargetWithLerp() {
    engine::Transform* model = CharacterModel.get();
    engine::Transform* target = _targetPosWithoutLerp.get();
    if (!model || !target) return;
    const float dt = engine::Time::deltaTime();
    // The smoothing time is worked out anew from each frame's length and the sensitivity.
    const float smooth = DragControllerBase::HalfLifeSmoothTime(dt, ControlLerpSensitivity);
    model->set_position(
        engine::Vec3::SmoothDamp(model->position(), target->position(), vel, smooth, dt));
    // From the clamped target, not the smoothed model, so the turn leads the move.
    _currentEulerAngles = TiltFor(_charModelPos, _currentEulerAngles);
    model->set_rotation(engine::Quat::Euler(_currentEulerAngles));
}

}  // namespace GameMechBehaviours::MiniGames
