/*
 * Moves the camera by the position rule of the base class and eases its rotation toward a second
 * transform. Initialize picks the rule and leaves the follower off; after that LateUpdate works
 * only while Enabled is set and a target exists.
 */
#include "minigames/onenightescaper/one_night_escaper_camera_follower.h"

#include <glm/geometric.hpp>

#include "engine/content/reflect.h"
#include "engine/core/world.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(OneNightEscaperCameraFollower);

void OneNightEscaperCameraFollower::Reflect(engine::Fields& f) {
    CameraFollowerBase::Reflect(f);
    f.Field("RotationFollower", RotationFollower);
}

void OneNightEscaperCameraFollower::Initialize() {
    Enabled = false;
    _cameraTransform = engine::Ref<engine::Transform>(transform());
    ChangeFollowMethod(FollowMethod);
}

void OneNightEscaperCameraFollower::SetMaster(engine::Transform* master,
                                              engine::Transform* rotationFollower) {
    TargetToFollow = engine::Ref<engine::Transform>(master);
    RotationFollower = engine::Ref<engine::Transform>(rotationFollower);
}

void OneNightEscaperCameraFollower::LateUpdate() {
    if (!Enabled || !_followTypeMethod || !TargetToFollow || !_cameraTransform) return;
    engine::Transform* camera = _cameraTransform.get();
    // The position is set first because the look direction below is measured from the new place.
    camera->set_position(_followTypeMethod());
    engine::Transform* look = RotationFollower.get();
    if (!look) return;
    const engine::Vector3 toward = look->position() - camera->position();
    // Two points that coincide give no direction to look along, so the rotation is kept.
    if (glm::length(toward) < 1e-6f) return;
    const engine::Quaternion goal = engine::Quat::LookRotation(toward);
    // Turns by a share of the remaining angle: a FollowSpeed of 5 and a frame of 0.02 s give a
    // tenth.
    camera->set_rotation(
        engine::Quat::Slerp(camera->rotation(), goal, engine::Time::deltaTime() * FollowSpeed));
}

}  // namespace GameMechBehaviours::MiniGames
