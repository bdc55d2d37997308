/*
 * Gives the physics a Bullet box and a world-space bounding box from one centre and size. The
 * setters store the value first and then call Changed(), so the physics world is told once the new
 * value is in place.
 */
#include "engine/physics/box_collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::set_center(const Vector3& c) {
    center_ = c;
    Changed();
}

void BoxCollider::set_size(const Vector3& s) {
    size_ = s;
    Changed();
}

void BoxCollider::Reflect(Fields& f) {
    f.Field("center", center_);
    f.Field("size", size_);
    Collider::Reflect(f);
}

btCollisionShape* BoxCollider::CreateShape(const Vector3& lossyScale) const {
    // Bullet wants half extents: size 2 at scale -3 gives 3. The absolute value handles mirrored
    // scales, and the floor keeps a flat box from having zero thickness.
    Vector3 half = glm::max(glm::abs(size_ * lossyScale) * 0.5f, Vector3(1e-4f));
    return new btBoxShape(btVector3(half.x, half.y, half.z));
}

Bounds BoxCollider::ShapeBounds() const {
    const Transform* t = transform();
    Bounds b(t->TransformPoint(center_), Vector3(0));
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the signs, so i = 5 is the corner (+x, -y, +z).
        Vector3 corner = center_ + size_ * 0.5f *
                                       Vector3(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
        b.Encapsulate(t->TransformPoint(corner));
    }
    return b;
}

}  // namespace engine
