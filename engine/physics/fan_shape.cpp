/*
 * Turns the authored fan numbers into a convex solid and tests points against its outline. The
 * fields stay as stored, and their limits are applied whenever corners are built. CoversXY()
 * rebuilds them through Points() on each call, so both use one polygon.
 */
#include "engine/physics/fan_shape.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FanShape::Reflect(Fields& f) {
    f.Field("angle", angle);
    f.Field("radius", radius);
    f.Field("height", height);
    f.Field("segments", segments);
}

float FanShape::clampedAngle() const {
    return std::clamp(angle, 0.1f, 180.f);
}

int FanShape::clampedSegments() const {
    return std::clamp(segments, 1, 128);
}

std::vector<Vector3> FanShape::Points() const {
    const float half = clampedAngle() * 0.5f * Mathf::Deg2Rad;
    const int n = clampedSegments();
    // A negative size counts by its magnitude, and zero becomes a thin sliver instead of a
    // collapsed solid.
    const float r = std::max(std::fabs(radius), 1e-3f);
    const float h = std::max(std::fabs(height), 1e-3f);
    std::vector<Vector3> face{{0, 0, 0}};
    for (int i = 0; i <= n; ++i) {
        // From the left edge to the right, measured from +Y.
        float a = -half + 2.f * half * float(i) / float(n);
        face.push_back({r * std::sin(a), r * std::cos(a), 0});
    }
    // CoversXY() takes the first half as the face, so the back must follow whole: 16 segments give
    // 1 + 17 = 18 points, then 18 more.
    std::vector<Vector3> out = face;
    for (const Vector3& p : face) out.push_back({p.x, p.y, -h});
    return out;
}

bool FanShape::CoversXY(const Vector2& p) const {
    std::vector<Vector3> pts = Points();
    const size_t n = pts.size() / 2;  // the face z = 0, clockwise seen from +Z
    for (size_t i = 0; i < n; ++i) {
        Vector2 a(pts[i]), b(pts[(i + 1) % n]);
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // Inside lies to the right of each clockwise edge, where cross is negative; the tolerance
        // keeps points on an edge in.
        if (cross > 1e-6f) return false;
    }
    return true;
}

}  // namespace engine
