/*
 * Describes a box by a centre and a full size in the object's own space, for the physics world to
 * turn into a shape.
 */
#pragma once
#include "engine/content/registry.h"
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    const Vector3& center() const { return center_; }
    void set_center(const Vector3& c);
    // Full size along the object's axes, before its scale.
    const Vector3& size() const { return size_; }
    void set_size(const Vector3& s);

    void Reflect(Fields& f) override;
    // Returns a new shape that this collider keeps no pointer to. The centre is not part of it, so
    // it has to be applied from localCenter().
    btCollisionShape* CreateShape(const Vector3& lossyScale) const override;
    Vector3 localCenter() const override { return center_; }

protected:
    Bounds ShapeBounds() const override;

private:
    Vector3 center_{0, 0, 0};
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
