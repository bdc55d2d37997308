#pragma once
// Private to the physics: a convex hull that keeps its face planes for exact ray tests.
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <vector>

#include "engine/math/math.h"

namespace engine {

struct HullShape : btConvexHullShape {
    // Outward unit normal in xyz, offset in w: a point p is inside when dot(n, p) + w <= 0.
    std::vector<Vector4> planes;
};

}  // namespace engine
