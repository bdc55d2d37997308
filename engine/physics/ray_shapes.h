#pragma once
// Exact ray tests against the primitive shapes, in the shape's own frame (centred, unrotated).
// `d` is unit length. A ray that starts inside a shape misses it. On a hit, `t` is the distance
// along the ray and `n` the outward surface normal there.
#include <vector>

#include "engine/math/math.h"

namespace engine::RayShapes {

bool Box(const Vector3& o, const Vector3& d, const Vector3& halfExtents, float maxT, float& t,
         Vector3& n);
bool Sphere(const Vector3& o, const Vector3& d, float radius, float maxT, float& t, Vector3& n);
// A capsule around the segment from -halfSegment to +halfSegment along `axis` (0 x, 1 y, 2 z).
bool Capsule(const Vector3& o, const Vector3& d, float radius, float halfSegment, int axis,
             float maxT, float& t, Vector3& n);

// A convex hull given by its outward planes (normal in xyz, a point p inside has
// dot(normal, p) + w <= 0).
bool Hull(const Vector3& o, const Vector3& d, const std::vector<Vector4>& planes, float maxT,
          float& t, Vector3& n);

}  // namespace engine::RayShapes
