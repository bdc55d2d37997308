/*
 * Drives the thief from stick events to animation and physics. The stick callbacks record the mode
 * and steering, while FixedUpdate moves the body and Update turns the transform and runs the hint
 * countdown. `inputDisabled` holds back the callbacks and both movement steps. Start connects the
 * stick and OnDestroy disconnects it. The busted and completed sequences halt the walk before they
 * play.
 */
#include "minigames/stealthmaster/stealth_player_behaviour.h"

#include "core/feedback/vibration_manager.h"
#include "core/input/joystick_ratio_input_manager.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(StealthPlayerBehaviour);

using StealthMaster::PlayerMode;

namespace {
// The yaw that faces `to` from `from`, in degrees.
float YawToward(const engine::Vector3& from, const engine::Vector3& to) {
    const engine::Vector3 d = to - from;
    // Points less than a millionth of a unit apart on the ground give no usable direction, so the
    // yaw falls back to 0.
    if (d.x * d.x + d.z * d.z < 1e-12f) return 0.f;
    // With x first, yaw 0 looks along +z: an offset of (1, 0, 0) gives 90 degrees and (0, 0, -1)
    // gives 180.
    return std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
}
}  // namespace

void StealthPlayerBehaviour::Reflect(engine::Fields& f) {
    f.Field("_inputManager", _inputManager);
    f.Field("_playerAnimator", _playerAnimator);
    f.Field("_body", _body);
    f.Field("TutorialAnimator", TutorialAnimator);
    f.Field("_speed", _speed);
    f.Field("_lerpTimeMov", _lerpTimeMov);
    f.Field("_lerpTimeRot", _lerpTimeRot);
}

void StealthPlayerBehaviour::Initialize() {
    set_Mode(PlayerMode::Idle);
    engine::Ref<StealthPlayerBehaviour> self(this);
    // The call runs 2 s later, so it holds a Ref and tests it in case the component has gone by
    // then.
    engine::Tween::DelayedCall(gameObject(), kFirstHintDelay, [self] {
        if (self) self->ShowHint(true);
    });
}

void StealthPlayerBehaviour::Start() {
    DpadWalker::Subscribe(_inputManager.get(), this, true, _subscribed);
    _walker.currentRotDir = engine::Vec3::up;
}

void StealthPlayerBehaviour::OnDestroy() {
    DpadWalker::Subscribe(_inputManager.get(), this, false, _subscribed);
    _subscribed = false;
}

void StealthPlayerBehaviour::ShowHint(bool show) {
    if (auto* hint = TutorialAnimator.get()) hint->SetActive(show);
}

void StealthPlayerBehaviour::set_Mode(PlayerMode mode) {
    _currentMode = mode;
    auto* anim = _playerAnimator.get();
    switch (mode) {
        case PlayerMode::Stone:
            // Drops a Walk trigger still waiting from a very short press, which could otherwise
            // pull the statue back into walking.
            if (anim) anim->ResetTrigger("Walk");
            Managers::VibrationManager::Vibrate(HapticKind::RigidImpact);
            if (anim) anim->SetTrigger("Stone");
            break;
        case PlayerMode::Normal:
            if (anim) anim->SetTrigger("Walk");
            break;
        // These two only record the mode. The busted animation is triggered by PlayBustedSequence.
        case PlayerMode::Idle:
        case PlayerMode::Busted:
            break;
    }
}

// Idle counts too, so a thief who has not moved yet can be caught. Only a release, which sets
// Stone, protects him.
bool StealthPlayerBehaviour::CheckIfBustable() const {
    return _currentMode == PlayerMode::Idle || _currentMode == PlayerMode::Normal;
}

void StealthPlayerBehaviour::OnSelected(engine::Vector3) {
    if (inputDisabled) return;
    _touching = true;
    ShowHint(false);
    // Cancels a pending hint: a press 3 s after a release stops the one due at 7 s, and the next
    // release counts the full 7 s again.
    _hintLeft = 0.f;
    set_Mode(PlayerMode::Normal);
    // A kinematic body does not respond to forces or collisions, so it becomes dynamic before
    // FixedUpdate walks it.
    if (auto* body = _body.get()) body->set_isKinematic(false);
}

void StealthPlayerBehaviour::OnDragged(engine::Vector3 dpadRatio) {
    if (inputDisabled) return;
    _walker.Steer({dpadRatio.x, dpadRatio.y, 0.f});
}

void StealthPlayerBehaviour::OnReleased() {
    if (inputDisabled) return;
    _touching = false;
    _hintLeft = kHintAfterRelease;
    _walker.Halt(_body.get());
    set_Mode(PlayerMode::Stone);
}

void StealthPlayerBehaviour::FixedUpdate() {
    if (inputDisabled) return;
    _walker.Move(_body.get(), _lerpTimeMov, _speed);
}

void StealthPlayerBehaviour::Update() {
    // The hint countdown counts frame time whatever the input does.
    if (_hintLeft > 0.f) {
        _hintLeft -= engine::Time::deltaTime();
        if (_hintLeft <= 0.f) {
            _hintLeft = 0.f;
            if (!_touching) ShowHint(true);
        }
    }
    if (inputDisabled) return;
    _walker.Turn(transform(), _lerpTimeRot);
}

void StealthPlayerBehaviour::ZeroMovement() {
    _walker.Halt(_body.get());
}

void StealthPlayerBehaviour::PlayBustedSequence() {
    ZeroMovement();
    if (auto* anim = _playerAnimator.get()) anim->SetTrigger("Busted");
}

void StealthPlayerBehaviour::PlayCompletedSequence(engine::Transform* to) {
    // Set before the tweens start, so that neither a press nor the walker's per-frame steps
    // compete with them. It holds even when `to` is null, and then he simply stops.
    inputDisabled = true;
    ZeroMovement();
    if (!to) return;
    // The position is copied here, so the walk that follows the turn does not need `to` to be
    // alive still.
    const engine::Vector3 target = to->position();
    const float yaw = YawToward(transform()->position(), target);
    engine::Ref<StealthPlayerBehaviour> self(this);
    engine::Tween::Rotate(gameObject(), {0.f, yaw, 0.f}, kCompletedTurnTime)
        .SetOnComplete([self, target] {
            if (!self) return;
            if (auto* anim = self->_playerAnimator.get()) anim->SetTrigger("Walk");
            engine::Tween::Move(self->gameObject(), target, kCompletedWalkTime);
        });
}

}  // namespace GameMechBehaviours::MiniGames
