/*
 * Turns a distance along a path of points into a place and a direction. A distance is looked up in
 * a table of running lengths to get a curve parameter, which Evaluate turns into a local point;
 * PointAt and TangentAt then take the result to world space. The table is built by the first read
 * that needs it and dropped whenever the points change, so const calls can write to it.
 */
#include "engine/spline/spline.h"

#include <algorithm>
#include <cmath>

#include "engine/content/reflect.h"
#include "engine/core/transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Spline);

namespace {
constexpr int kSamplesPerSegment = 32;

// Centripetal Catmull-Rom: knots spaced by the square root of the chord, which keeps unevenly
// spaced points from looping or doubling back the way the uniform form does.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                   float u) {
    // The floor keeps coincident points from giving equal knots, which would make mix divide by
    // zero.
    auto knot = [](const Vector3& a, const Vector3& b) {
        return std::max(std::sqrt(glm::length(b - a)), 1e-4f);
    };
    const float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
    const float t = t1 + (t2 - t1) * u;
    // Gives a at t = ta and b at t = tb, and extrapolates outside that range.
    auto mix = [t](const Vector3& a, const Vector3& b, float ta, float tb) {
        return ((tb - t) * a + (t - ta) * b) / (tb - ta);
    };
    // Three rounds of blending narrow four points to one. At u = 0, t equals t1 and every blend
    // that counts gives p1; at u = 1 the result is p2, so neighbouring segments meet.
    const Vector3 a1 = mix(p0, p1, t0, t1), a2 = mix(p1, p2, t1, t2), a3 = mix(p2, p3, t2, t3);
    const Vector3 b1 = mix(a1, a2, t0, t2), b2 = mix(a2, a3, t1, t3);
    return mix(b1, b2, t1, t2);
}
}  // namespace

void Spline::SetPoints(std::vector<Vector3> points) {
    points_ = std::move(points);
    measured_ = false;
}

void Spline::Reflect(Fields& f) {
    f.Field("points", points_);
    // Reading replaces the points behind SetPoints' back, so the table has to be dropped here too.
    if (f.reading()) measured_ = false;
}

// Needs at least two points. The whole part of t picks the segment and the rest is u. With four
// points, t = 3 is clamped to segment 2 with u = 1, which is the last point.
Vector3 Spline::Evaluate(float t) const {
    const int segments = static_cast<int>(points_.size()) - 1;
    const int i = std::clamp(static_cast<int>(t), 0, segments - 1);
    const float u = t - static_cast<float>(i);
    const Vector3& p1 = points_[static_cast<size_t>(i)];
    const Vector3& p2 = points_[static_cast<size_t>(i + 1)];
    // Past an end the neighbour is mirrored, so the end segments neither overshoot nor stall.
    const Vector3 p0 = i > 0 ? points_[static_cast<size_t>(i - 1)] : 2.f * p1 - p2;
    const Vector3 p3 = i + 2 <= segments ? points_[static_cast<size_t>(i + 2)] : 2.f * p2 - p1;
    return CatmullRom(p0, p1, p2, p3, u);
}

void Spline::Measure() const {
    lengths_.clear();
    // Set before the early return, so a path too short to measure keeps an empty table and Length
    // answers 0.
    measured_ = true;
    if (points_.size() < 2) return;
    // Four points make 3 * 32 = 96 steps and 97 entries, the first being 0.
    const int samples = (static_cast<int>(points_.size()) - 1) * kSamplesPerSegment;
    lengths_.reserve(static_cast<size_t>(samples) + 1);
    lengths_.push_back(0.f);
    Vector3 previous = points_.front();
    for (int s = 1; s <= samples; ++s) {
        const Vector3 p = Evaluate(static_cast<float>(s) / kSamplesPerSegment);
        lengths_.push_back(lengths_.back() + glm::length(p - previous));
        previous = p;
    }
}

float Spline::Length() const {
    if (!measured_) Measure();
    return lengths_.empty() ? 0.f : lengths_.back();
}

// Needs at least two points, as an empty table has no back(); LocalPointAt answers the shorter
// paths itself.
float Spline::ParameterAt(float distance) const {
    if (!measured_) Measure();
    const float total = lengths_.back();
    distance = std::clamp(distance, 0.f, total);
    // The clamp above means some entry is always at or past the distance. If that is entry 40 and
    // the distance lies halfway from entry 39, the result is 39.5 / 32, about 1.23.
    auto it = std::lower_bound(lengths_.begin(), lengths_.end(), distance);
    if (it == lengths_.begin()) return 0.f;
    const auto hi = static_cast<size_t>(it - lengths_.begin());
    const float a = lengths_[hi - 1], b = lengths_[hi];
    const float within = b > a ? (distance - a) / (b - a) : 0.f;
    return (static_cast<float>(hi - 1) + within) / kSamplesPerSegment;
}

Vector3 Spline::LocalPointAt(float distance) const {
    if (points_.empty()) return Vec3::zero;
    if (points_.size() == 1) return points_.front();
    return Evaluate(ParameterAt(distance));
}

Vector3 Spline::LocalTangentAt(float distance) const {
    if (points_.size() < 2) return Vec3::forward;
    const float total = Length();
    // A central difference over a short step; at the ends it leans inwards.
    const float step = std::max(total * 1e-3f, 1e-4f);
    const float from = std::clamp(distance - step, 0.f, total);
    const float to = std::clamp(distance + step, 0.f, total);
    const Vector3 d = LocalPointAt(to) - LocalPointAt(from);
    const float len = glm::length(d);
    // When all points coincide, both samples are the same place and there is no direction to
    // normalise.
    return len > 0 ? d / len : Vec3::forward;
}

Vector3 Spline::PointAt(float distance) const {
    return transform()->TransformPoint(LocalPointAt(distance));
}

Vector3 Spline::TangentAt(float distance) const {
    return Vec3::Normalized(transform()->TransformDirection(LocalTangentAt(distance)));
}

}  // namespace engine
