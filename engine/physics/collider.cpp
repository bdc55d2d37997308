/*
 * Connects a collider's life and settings to the physics world. Enabling adds it, disabling
 * removes it, and changes to its shape, flags or material go through Changed(). Queries answer as
 * if the collider were absent while it is disabled or its object is inactive.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Collider);

void PhysicMaterial::Reflect(Fields& f) {
    f.Field("dynamicFriction", dynamicFriction);
    f.Field("staticFriction", staticFriction);
    f.Field("bounciness", bounciness);
}

void Collider::set_isTrigger(bool value) {
    // Setting the same value again returns early, so the physics world is not told of a change
    // that did not happen.
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    Changed();
}

void Collider::set_material(const PhysicMaterial& m) {
    if (material_ == m) return;
    material_ = m;
    Changed();
}

Rigidbody* Collider::attachedRigidbody() const {
    // The search starts at the collider's own object. A disabled body does not end it, so a
    // parent's enabled body can still be found.
    for (Transform* t = transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->enabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    if (!isActiveAndEnabled()) return Bounds{};
    return ShapeBounds();
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!isActiveAndEnabled()) return false;
    PhysicsWorld* w = PhysicsWorld::Find();
    return w && w->RaycastOne(this, ray.origin, ray.direction, maxDistance, hit);
}

void Collider::Reflect(Fields& f) {
    f.Field("isTrigger", isTrigger_);
    f.Field("material", material_);
    // Loading writes fields directly, past the setters, so the change is reported here. Derived
    // colliders call this after reading their own fields, which means the new shape is already in
    // place.
    if (f.reading()) Changed();
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->AddCollider(this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveCollider(this);
}

void Collider::Changed() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->ColliderChanged(this);
}

}  // namespace engine
