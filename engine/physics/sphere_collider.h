/*
 * Declares a sphere collider whose setters store a value and report the change, while its
 * overrides supply the shape, its offset and its bounds.
 */
#pragma once
#include "engine/content/registry.h"
#include "engine/physics/collider.h"

namespace engine {

// Scaled by the largest of the object's scale axes.
class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    const Vector3& center() const { return center_; }
    void set_center(const Vector3& c);
    float radius() const { return radius_; }
    void set_radius(float r);

    void Reflect(Fields& f) override;
    // The shape itself is centred on zero; localCenter() supplies the offset separately.
    btCollisionShape* CreateShape(const Vector3& lossyScale) const override;
    Vector3 localCenter() const override { return center_; }

protected:
    Bounds ShapeBounds() const override;

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

}  // namespace engine
