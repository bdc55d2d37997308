/*
 * Corners are worked out from centre and half size on each call, and growing the box goes through
 * SetMinMax, which turns corners back into that form.
 */
#pragma once
// An axis-aligned box in world space, given by its centre and half size.
#include <algorithm>

#include "engine/math/math.h"

namespace engine {

struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};

    Bounds() = default;
    // Takes the full size, not the half: a size of (2, 4, 6) stores extents (1, 2, 3).
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // Needs lo <= hi on each axis; swapped corners give negative extents, and Contains then
    // rejects every point.
    void SetMinMax(const Vector3& lo, const Vector3& hi) {
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    bool Contains(const Vector3& p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    // Overlap is needed on all three axes; boxes that merely share a face count.
    bool Intersects(const Bounds& o) const {
        Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z &&
               a1.z >= b0.z;
    }
    // A default box already holds the origin, so growing one keeps the origin inside: adding (4,
    // 0, 0) gives centre x 2, extent 2.
    void Encapsulate(const Vector3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    bool operator==(const Bounds&) const = default;
};

}  // namespace engine
