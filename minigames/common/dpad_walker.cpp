/*
 * Steer stores the wanted direction and facing, which Turn and Move then approach a little per
 * call; Halt clears the motion and makes the body kinematic. Movement and facing are kept apart,
 * so a halted walker can still turn.
 */
#include "minigames/common/dpad_walker.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

namespace GameMechBehaviours::MiniGames {

void DpadWalker::Steer(const engine::Vector3& padRatio) {
    targetMovDir = engine::Vec3::forward * padRatio.y + engine::Vec3::right * padRatio.x;
    currentRotDir = padRatio;
}

void DpadWalker::Halt(engine::Rigidbody* body) {
    targetMovDir = currentMovDir = engine::Vec3::zero;
    // Down is 180 degrees from up, so later Turn calls bring the walker round.
    currentRotDir = engine::Vec3::down;
    if (!body) return;
    body->set_velocity(engine::Vec3::zero);
    body->set_angularVelocity(engine::Vec3::zero);
    body->set_isKinematic(true);
}

void DpadWalker::Turn(engine::Transform* who, float lerpTimeRot) const {
    // Pad right is -90 degrees from up about forward; negated, it becomes a yaw of 90.
    const float angle =
        engine::Vec3::SignedAngle(engine::Vec3::up, currentRotDir, engine::Vec3::forward);
    const float t = engine::Mathf::Clamp01(lerpTimeRot * engine::Time::deltaTime());
    who->set_rotation(
        engine::Quat::Slerp(who->rotation(), engine::Quat::Euler({0.f, -angle, 0.f}), t));
}

void DpadWalker::Move(engine::Rigidbody* body, float lerpTimeMov, float speed) {
    if (!body) return;
    body->set_angularVelocity(engine::Vec3::zero);
    currentMovDir =
        engine::Vec3::Lerp(currentMovDir, targetMovDir,
                           engine::Mathf::Clamp01(lerpTimeMov * engine::Time::deltaTime()));
    // Normalizing leaves the easing to affect direction only.
    body->set_velocity(engine::Vec3::Normalized(currentMovDir) * speed);
}

}  // namespace GameMechBehaviours::MiniGames
