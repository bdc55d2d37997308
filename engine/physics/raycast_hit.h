#pragma once
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// Whether a query reports trigger colliders. UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // unit, facing the ray's origin side of the surface
    float distance = 0.f;     // from the ray's origin

    // The collider's body when it is attached to one, else null.
    Rigidbody* rigidbody() const;
    // The collider's own object (not its body's), as the hit object of pointer events.
    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace engine
