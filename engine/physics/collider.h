#pragma once
// The base of box, sphere and capsule colliders. A collider without a rigidbody on its object or a
// parent is static; with one it moves with that body. Solid colliders of a body form its shape;
// triggers only report overlaps.
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/math/ray.h"
#include "engine/physics/bounds.h"
#include "engine/physics/raycast_hit.h"

class btCollisionShape;

namespace engine {

class Rigidbody;

// Surface response. Where two colliders meet, friction and bounciness are averaged.
struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.f;  // 0 no bounce, 1 keeps all speed
    void Reflect(Fields& f);
    bool operator==(const PhysicMaterial&) const = default;
};

class Collider : public Behaviour {
    ENGINE_COMPONENT(Collider)
public:
    bool isTrigger() const { return isTrigger_; }
    void set_isTrigger(bool value);

    // A body's solid colliders share the material of its first one.
    const PhysicMaterial& material() const { return material_; }
    void set_material(const PhysicMaterial& m);

    // The nearest enabled rigidbody on this object or a parent; null for a static collider.
    Rigidbody* attachedRigidbody() const;

    // World-space box around the shape at its transform; empty at the origin while disabled.
    Bounds bounds() const;

    // Casts against this collider alone (it must be enabled on an active object).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // For the physics world: the shape at a given world scale, in the collider's own frame
    // (centred on `center`), and its world bounds.
    virtual btCollisionShape* CreateShape(const Vector3& lossyScale) const = 0;
    virtual Vector3 localCenter() const = 0;

protected:
    Collider() = default;
    // World bounds of the enabled shape.
    virtual Bounds ShapeBounds() const = 0;
    // Tells the physics that the shape or flags changed.
    void Changed();

private:
    bool isTrigger_ = false;
    PhysicMaterial material_;
};

}  // namespace engine
