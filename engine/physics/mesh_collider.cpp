/*
 * Feeds a fan's corners to Bullet as a convex hull, with its face planes stored beside it, and to
 * the collider's world bounds. Both start from FanShape::Points(), so they describe the same
 * solid. set_fan() calls Changed() only when a field differs.
 */
#include "engine/physics/mesh_collider.h"

#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btGeometryUtil.h>

#include "engine/core/transform.h"
#include "engine/physics/hull_shape.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshCollider);

void MeshCollider::set_fan(const FanShape& fan) {
    if (fan_ == fan) return;
    fan_ = fan;
    Changed();
}

void MeshCollider::Reflect(Fields& f) {
    f.Field("fan", fan_);
    Collider::Reflect(f);
}

btCollisionShape* MeshCollider::CreateShape(const Vector3& lossyScale) const {
    auto* hull = new HullShape();
    btAlignedObjectArray<btVector3> corners;
    for (const Vector3& p : fan_.Points()) {
        Vector3 s = p * lossyScale;
        // Passing false puts off the bounding box update, so recalcLocalAabb() must run after the
        // last point, and after setMargin() because the box includes the margin.
        hull->addPoint(btVector3(s.x, s.y, s.z), false);
        corners.push_back(btVector3(s.x, s.y, s.z));
    }
    // Triggers report real overlap only, so the hull gets no rounded skin around it.
    hull->setMargin(0.f);
    hull->recalcLocalAabb();
    btAlignedObjectArray<btVector3> planes;
    // The planes come from the scaled corners, so they match the hull. At scale 1 and height 1 the
    // back face is (0, 0, -1) with w = -1: z = -0.5 gives -0.5, inside.
    btGeometryUtil::getPlaneEquationsFromVertices(corners, planes);
    for (int i = 0; i < planes.size(); ++i)
        hull->planes.push_back({planes[i].x(), planes[i].y(), planes[i].z(), planes[i][3]});
    return hull;
}

Bounds MeshCollider::ShapeBounds() const {
    const Transform* t = transform();
    // The apex is the local origin, so starting at the object's position adds nothing outside the
    // fan.
    Bounds b(t->position(), Vector3(0));
    for (const Vector3& p : fan_.Points()) b.Encapsulate(t->TransformPoint(p));
    return b;
}

}  // namespace engine
