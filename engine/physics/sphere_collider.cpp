/*
 * Builds the Bullet sphere and the world bounds from a local centre and radius; both scale the
 * radius by the largest axis, so they agree in size.
 */
#include "engine/physics/sphere_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/core/transform.h"

namespace engine {
namespace {
float LargestAxis(const Vector3& s) {
    // Mirrored objects have negative scales, which must still give a positive radius.
    Vector3 a = glm::abs(s);
    return std::max({a.x, a.y, a.z});
}
}  // namespace

ENGINE_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::set_center(const Vector3& c) {
    center_ = c;
    Changed();
}

void SphereCollider::set_radius(float r) {
    radius_ = r;
    Changed();
}

void SphereCollider::Reflect(Fields& f) {
    f.Field("center", center_);
    f.Field("radius", radius_);
    Collider::Reflect(f);
}

btCollisionShape* SphereCollider::CreateShape(const Vector3& lossyScale) const {
    // The floor keeps a zero radius or scale from producing an empty shape.
    return new btSphereShape(std::max(std::fabs(radius_) * LargestAxis(lossyScale), 1e-4f));
}

Bounds SphereCollider::ShapeBounds() const {
    const Transform* t = transform();
    float r = std::fabs(radius_) * LargestAxis(t->lossyScale());
    return Bounds(t->TransformPoint(center_), Vector3(2.f * r));
}

}  // namespace engine
