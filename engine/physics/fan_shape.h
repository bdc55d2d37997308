#pragma once
// A flat fan: a circular sector of `angle` degrees and `radius` in the object's XY plane, its apex
// at the origin and its middle along +Y, `height` thick toward -Z. That is the plane and the side a
// sprite faces, so one object turned to lie on the floor carries both the fan's drawing and its
// trigger, and the trigger rises from the floor.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/math/math.h"

namespace engine {

struct FanShape {
    float angle = 60.f;  // degrees, the whole opening, up to 180
    float radius = 3.f;
    float height = 1.f;
    int segments = 16;  // chords along the arc

    void Reflect(Fields& f);
    bool operator==(const FanShape&) const = default;

    // The corners of the solid: apex and arc points on the face z = 0, then the same at
    // z = -height. The arc is its chords, so the drawing and the trigger are the same polygon.
    std::vector<Vector3> Points() const;
    // Whether a local point's projection on the XY plane lies on that polygon.
    bool CoversXY(const Vector2& p) const;
    float clampedAngle() const;
    int clampedSegments() const;
};

}  // namespace engine
