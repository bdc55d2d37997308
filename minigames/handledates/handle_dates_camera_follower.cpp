/*
 * Moves the camera after TargetToFollow, through the base's follow function in the Normal view and
 * through CloseFollow in the others. ReadyToFollow is the gate between the two sources of
 * movement: SwitchToView starts a tween toward the new view, the tween's completion opens the
 * gate, and FixedUpdate follows from there. Initialize has to run first, since it stores the
 * rotation that Normal returns to.
 */
#include "minigames/handledates/handle_dates_camera_follower.h"

#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

const engine::EnumTable& engine::EnumNames<GameMechBehaviours::MiniGames::CameraType>::Get() {
    static const EnumTable t{{{"Normal", 0}, {"MeetingPartner", 1}, {"SlapView", 2}}};
    return t;
}

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(HandleDatesCameraFollower);

HandleDatesCameraFollower::HandleDatesCameraFollower() {
    FollowOffset = engine::Vec3::zero;
}

void HandleDatesCameraFollower::RegisterOperations(
    engine::Operations<HandleDatesCameraFollower>& ops) {
    ops.Add("Initialize", &HandleDatesCameraFollower::Initialize);
}

void HandleDatesCameraFollower::Reflect(engine::Fields& f) {
    CameraFollowerBase::Reflect(f);
    f.Field("CurrentViewType", CurrentViewType);
    f.Field("MeetingPartnerOffset", MeetingPartnerOffset);
    f.Field("SlapViewOffset", SlapViewOffset);
    f.Field("CurrentPartner", CurrentPartner);
}

void HandleDatesCameraFollower::Initialize() {
    _cameraTransform = engine::Ref<engine::Transform>(transform());
    _defaultRot = transform()->rotation();
    ChangeFollowMethod(FollowMethod);
    ReadyToFollow = true;
}

bool HandleDatesCameraFollower::HasTarget() {
    if (TargetToFollow && _cameraTransform) return true;
    // A follow asks this in every physics step, so the flag keeps a missing target from flooding
    // the log.
    if (!_missingTargetLogged) {
        _missingTargetLogged = true;
        engine::Log::Error("TargetToFollow is null");
    }
    return false;
}

void HandleDatesCameraFollower::SwitchToView(CameraType viewType) {
    CurrentViewType = viewType;
    if (!_cameraTransform) _cameraTransform = engine::Ref<engine::Transform>(transform());
    engine::GameObject* go = gameObject();
    switch (viewType) {
        case CameraType::SlapView: {
            // With the gate closed FixedUpdate stays out, otherwise it and the tween would both
            // write the position.
            ReadyToFollow = false;
            if (!HasTarget()) return;
            // The destination is fixed when the tween starts. If the target moves during it, the
            // follow makes up the difference afterwards.
            engine::Tween::Move(go, TargetToFollow->position() + SlapViewOffset, kSlapViewSeconds)
                .SetOnComplete([this] { ReadyToFollow = true; });
            break;
        }
        case CameraType::MeetingPartner:
            ReadyToFollow = false;
            // The tweened number itself is unused: the tween is a timer that runs CloseFollow on
            // each update, so this approach tracks a moving target.
            engine::Tween::Value(go, 0.f, 1.f, kMeetingPartnerSeconds)
                .SetOnUpdate([this](float) { CloseFollow(engine::Time::deltaTime()); })
                .SetOnComplete([this] { ReadyToFollow = true; });
            break;
        case CameraType::Normal:
            // The flag is not cleared first: a follow already running goes on beside the move.
            if (!HasTarget()) return;
            engine::Tween::Move(go, TargetToFollow->position() + FollowOffset, kNormalSeconds)
                .SetEase(engine::Ease::OutCirc)
                .SetOnComplete([this] { ReadyToFollow = true; });
            break;
    }
}

void HandleDatesCameraFollower::FixedUpdate() {
    if (!ReadyToFollow || !_followTypeMethod) return;
    if (!HasTarget()) return;
    const float dt = engine::Time::deltaTime();
    if (CurrentViewType == CameraType::Normal) {
        _cameraTransform->set_position(_followTypeMethod());
        _cameraTransform->set_rotation(engine::Quat::Slerp(
            _cameraTransform->rotation(), _defaultRot, engine::Mathf::Clamp01(FollowSpeed * dt)));
        return;
    }
    CloseFollow(dt);
}

void HandleDatesCameraFollower::CloseFollow(float dt) {
    if (!HasTarget()) return;
    const engine::Vector3 offset =
        CurrentViewType == CameraType::MeetingPartner ? MeetingPartnerOffset : SlapViewOffset;
    // With FollowSpeed 5 and a step of 0.02 s, t is 0.1: a gap of 10 shrinks to 9, then to 8.1.
    // The clamp stops a long frame from overshooting.
    const float t = engine::Mathf::Clamp01(dt * FollowSpeed);
    const engine::Vector3 position =
        engine::Vec3::Lerp(_cameraTransform->position(), TargetToFollow->position() + offset, t);
    _cameraTransform->set_position(position);
    // Nothing to look at: the camera keeps its rotation.
    if (!CurrentPartner) return;
    // The direction is measured from the position just set, so the turn matches where the camera
    // now stands.
    const engine::Vector3 look = CurrentPartner->position() - position;
    // A zero direction gives no rotation to look along, so the current one is kept.
    if (engine::Vec3::Normalized(look) == engine::Vec3::zero) return;
    _cameraTransform->set_rotation(engine::Quat::Slerp(
        _cameraTransform->rotation(), engine::Quat::LookRotation(look, engine::Vec3::up), t));
}

}  // namespace GameMechBehaviours::MiniGames
