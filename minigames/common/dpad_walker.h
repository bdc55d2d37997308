#pragma once
// Walking on the ground from the floating d-pad, the way the walking characters share it: the
// pad's ratio steers (x to the right, y forward), the velocity eases towards the steered way at a
// constant speed, and the body turns about world up to face where the pad points.
#include "engine/math/math.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace GameMechBehaviours::MiniGames {

struct DpadWalker {
    engine::Vector3 currentMovDir{0.f};
    engine::Vector3 targetMovDir{0.f};
    engine::Vector3 currentRotDir{0.f, 1.f, 0.f};

    void Steer(const engine::Vector3& padRatio);
    // Stands still, turning to face the camera, the body made kinematic.
    void Halt(engine::Rigidbody* body);
    // Per frame.
    void Turn(engine::Transform* who, float lerpTimeRot) const;
    // Per physics step.
    void Move(engine::Rigidbody* body, float lerpTimeMov, float speed);

    // Subscribes or unsubscribes the owner's OnDragged, OnSelected and OnReleased to the pad's
    // input manager, once: `subscribed` keeps the state.
    template <typename Input, typename Owner>
    static void Subscribe(Input* input, Owner* owner, bool on, bool& subscribed) {
        if (!input || on == subscribed) return;
        subscribed = on;
        if (on) {
            input->OnDragging.Add(owner, &Owner::OnDragged);
            input->OnSelected.Add(owner, &Owner::OnSelected);
            input->OnRelease.Add(owner, &Owner::OnReleased);
        } else {
            input->OnDragging.Remove(owner, &Owner::OnDragged);
            input->OnSelected.Remove(owner, &Owner::OnSelected);
            input->OnRelease.Remove(owner, &Owner::OnReleased);
        }
    }
};

}  // namespace GameMechBehaviours::MiniGames
