#pragma once
// An authored path through points, read by distance along it.
//
//   { "type": "Spline", "points": [[0,0,0], [0,0,5], [3,0,9]] }
//
// The curve passes through every point (Catmull-Rom, ends held by mirrored neighbours) and is
// measured once into a table of lengths, so that a distance maps to the same place whatever
// the spacing of the points. Points and distances are in the spline object's local space; a
// point read back is in world space.
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class Spline : public Component {
    ENGINE_COMPONENT(Spline)
public:
    const std::vector<Vector3>& points() const { return points_; }
    void SetPoints(std::vector<Vector3> points);

    // Local length of the whole path; 0 with fewer than two points.
    float Length() const;
    // The place and the unit direction of travel at `distance` from the first point, clamped to
    // the path's ends. A path of one point is that point; of none, the spline's own position.
    Vector3 PointAt(float distance) const;
    Vector3 TangentAt(float distance) const;
    Vector3 LocalPointAt(float distance) const;
    Vector3 LocalTangentAt(float distance) const;

    void Reflect(Fields& f) override;

private:
    // Parameter t in [0, segments] at a distance along the path.
    float ParameterAt(float distance) const;
    Vector3 Evaluate(float t) const;
    void Measure() const;

    std::vector<Vector3> points_;
    // lengths_[i]: the distance from the start to sample i; samples are kSamplesPerSegment per
    // segment, evenly spaced in t.
    mutable std::vector<float> lengths_;
    mutable bool measured_ = false;
};

}  // namespace engine
