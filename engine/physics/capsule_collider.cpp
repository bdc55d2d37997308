/*
 * Builds a Bullet capsule and its world bounds from a radius, a full height and an axis index.
 * CreateShape and ShapeBounds both take their numbers from Scaled, so the two agree on size, and
 * the setters report each accepted change through Changed().
 */
#include "engine/physics/capsule_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::set_center(const Vector3& c) {
    center_ = c;
    Changed();
}

void CapsuleCollider::set_radius(float r) {
    radius_ = r;
    Changed();
}

void CapsuleCollider::set_height(float h) {
    height_ = h;
    Changed();
}

void CapsuleCollider::set_direction(int axis) {
    // The axis is used as a vector index in Scaled and ShapeBounds, so a bad value is refused and
    // the old one stays.
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider '{}': direction {} is not 0 (X), 1 (Y) or 2 (Z)", name(), axis);
        return;
    }
    direction_ = axis;
    Changed();
}

void CapsuleCollider::Reflect(Fields& f) {
    f.Field("center", center_);
    f.Field("radius", radius_);
    f.Field("height", height_);
    f.Field("direction", direction_);
    // Loading writes the field without going through set_direction, so the range is checked again
    // here before anything indexes with it.
    if (f.reading() && (direction_ < 0 || direction_ > 2)) {
        f.Error("direction must be 0 (X), 1 (Y) or 2 (Z)");
        direction_ = Y;
    }
    Collider::Reflect(f);
}

void CapsuleCollider::Scaled(const Vector3& scale, float& radius, float& halfSegment) const {
    Vector3 a = glm::abs(scale);
    float along = a[direction_];
    float across = std::max(a[(direction_ + 1) % 3], a[(direction_ + 2) % 3]);
    radius = std::max(std::fabs(radius_) * across, 1e-4f);
    // Radius 0.5, height 2 along Y at scale (1, 3, 2): the radius becomes 1 and the half segment 3
    // - 1 = 2. A height too short for its caps stops at 0.
    halfSegment = std::max(std::fabs(height_) * along * 0.5f - radius, 0.f);
}

btCollisionShape* CapsuleCollider::CreateShape(const Vector3& lossyScale) const {
    float r = 0, half = 0;
    Scaled(lossyScale, r, half);
    switch (direction_) {
        case X: return new btCapsuleShapeX(r, 2.f * half);
        case Z: return new btCapsuleShapeZ(r, 2.f * half);
        default: return new btCapsuleShape(r, 2.f * half);
    }
}

Bounds CapsuleCollider::ShapeBounds() const {
    const Transform* t = transform();
    float r = 0, half = 0;
    Scaled(t->lossyScale(), r, half);
    Vector3 axis(0);
    axis[direction_] = 1.f;
    Vector3 c = t->TransformPoint(center_);
    // `half` is already in world units, so the axis is only rotated; scaling it again would
    // stretch the bounds.
    Vector3 d = glm::normalize(t->rotation()) * axis * half;
    Bounds b(c + d, Vector3(2.f * r));
    b.Encapsulate(Bounds(c - d, Vector3(2.f * r)));
    return b;
}

}  // namespace engine
