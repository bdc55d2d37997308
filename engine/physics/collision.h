#pragma once
// What a collision callback receives. Seen from the receiving object: `collider` is the other one.
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vector3 point{0, 0, 0};
    // Points away from the other collider's surface, towards the receiving one.
    Vector3 normal{0, 0, 0};
    // Negative while the shapes overlap.
    float separation = 0.f;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    Ref<Collider> collider;    // the other collider
    Ref<Rigidbody> rigidbody;  // the other collider's body, when it has one
    // Velocity of the other body minus that of the receiving one, as they met (before the step
    // resolved the contact); zero on exit.
    Vector3 relativeVelocity{0, 0, 0};
    // Empty on exit.
    std::vector<ContactPoint> contacts;

    // The other body's object when it has a body, else the other collider's object.
    GameObject* gameObject() const;
    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace engine
