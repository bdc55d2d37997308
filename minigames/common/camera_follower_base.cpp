/*
 * Each LateUpdate works out one new camera position and writes it. The formula is held in a stored
 * function, which ChangeFollowMethod selects; Start makes the first choice from FollowMethod, and
 * until then LateUpdate does nothing. The formulas share Goal for the destination and, when
 * easing, StepT for the fraction of the way to cover this frame.
 */
#include "minigames/common/camera_follower_base.h"

#include <glm/geometric.hpp>

#include "engine/content/reflect.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

const engine::EnumTable& engine::EnumNames<GameMechBehaviours::MiniGames::FollowType>::Get() {
    static const EnumTable t{{{"Rigid", 0}, {"Lerp", 1}, {"Slerp", 2}}};
    return t;
}

namespace GameMechBehaviours::MiniGames {

engine::Vector3 SlerpPositions(const engine::Vector3& from, const engine::Vector3& to, float t) {
    const float la = glm::length(from);
    const float lb = glm::length(to);
    if (la < 1e-6f || lb < 1e-6f) return engine::Vec3::LerpUnclamped(from, to, t);
    const engine::Vector3 a = from / la;
    const engine::Vector3 b = to / lb;
    // Rounding can push the dot product of two unit vectors just past 1, where acos would return
    // NaN.
    const float cosAngle = engine::Mathf::Clamp(glm::dot(a, b), -1.f, 1.f);
    const float angle = std::acos(cosAngle);
    const float length = engine::Mathf::LerpUnclamped(la, lb, t);
    // Nearly parallel directions give a cross product too short to serve as an axis, so they are
    // blended directly.
    if (angle < 1e-5f)
        return engine::Vec3::Normalized(engine::Vec3::LerpUnclamped(a, b, t)) * length;
    // Opposite directions have no one plane to turn in: any axis square to the start will do.
    engine::Vector3 axis = glm::cross(a, b);
    if (glm::length(axis) < 1e-6f) {
        // If the start itself points along up, this cross product is zero too, and right takes
        // over.
        axis = glm::cross(a, engine::Vec3::up);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(a, engine::Vec3::right);
    }
    // Only the share t of the angle is turned: 90 degrees at t 0.5 gives 45.
    const engine::Quaternion turn =
        engine::Quat::AngleAxis(angle * t * engine::Mathf::Rad2Deg, glm::normalize(axis));
    return (turn * a) * length;
}

void CameraFollowerBase::Reflect(engine::Fields& f) {
    f.Field("TargetToFollow", TargetToFollow);
    f.Field("FollowOffset", FollowOffset);
    f.Field("FollowSpeed", FollowSpeed);
    f.Field("FollowMethod", FollowMethod);
}

void CameraFollowerBase::Start() {
    if (!TargetToFollow) engine::Log::Error("TargetToFollow is null");
    _cameraTransform = engine::Ref<engine::Transform>(transform());
    ChangeFollowMethod(FollowMethod);
    Enabled = true;
}

void CameraFollowerBase::ChangeFollowMethod(FollowType type) {
    switch (type) {
        case FollowType::Slerp:
            _followTypeMethod = [this] { return Slerp(); };
            break;
        case FollowType::Lerp:
            _followTypeMethod = [this] { return Lerp(); };
            break;
        default:
            _followTypeMethod = [this] { return Rigid(); };
            break;
    }
}

void CameraFollowerBase::LateUpdate() {
    if (!Enabled || !_followTypeMethod) return;
    // The camera holds still while there is nothing to follow.
    if (!TargetToFollow || !_cameraTransform) return;
    _cameraTransform->set_position(_followTypeMethod());
}

engine::Vector3 CameraFollowerBase::Goal() const {
    return TargetToFollow->position() + FollowOffset;
}

float CameraFollowerBase::StepT() const {
    // The clamp stops a long frame from overshooting: 0.1 s at speed 5 covers half the gap, at
    // speed 15 all of it.
    return engine::Mathf::Clamp01(engine::Time::deltaTime() * FollowSpeed);
}

engine::Vector3 CameraFollowerBase::Lerp() const {
    return engine::Vec3::Lerp(_cameraTransform->position(), Goal(), StepT());
}

engine::Vector3 CameraFollowerBase::Slerp() const {
    return SlerpPositions(_cameraTransform->position(), Goal(), StepT());
}

}  // namespace GameMechBehaviours::MiniGames
