/*
 * A start point and a direction; normalising in the constructor makes GetPoint's argument a true
 * distance.
 */
#pragma once
#include "engine/math/math.h"

namespace engine {

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};  // unit length
    Ray() = default;
    // A near-zero d becomes zero, and GetPoint then returns the origin.
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(Vec3::Normalized(d)) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
