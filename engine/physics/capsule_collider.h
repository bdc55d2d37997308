#pragma once
#include "engine/content/registry.h"
#include "engine/physics/collider.h"

namespace engine {

// A capsule along one of the object's axes; `height` is the full length including both caps
// (a height below twice the radius gives a sphere). The radius scales with the larger of the two
// other axes, the height with the capsule's own.
class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
public:
    enum Axis { X = 0, Y = 1, Z = 2 };

    const Vector3& center() const { return center_; }
    void set_center(const Vector3& c);
    float radius() const { return radius_; }
    void set_radius(float r);
    float height() const { return height_; }
    void set_height(float h);
    int direction() const { return direction_; }
    void set_direction(int axis);

    void Reflect(Fields& f) override;
    btCollisionShape* CreateShape(const Vector3& lossyScale) const override;
    Vector3 localCenter() const override { return center_; }

protected:
    Bounds ShapeBounds() const override;

private:
    // Scaled radius and the half distance between the caps' centres.
    void Scaled(const Vector3& scale, float& radius, float& halfSegment) const;
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = Y;
};

}  // namespace engine
