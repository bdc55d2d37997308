/*
 * Implements the scalar, vector, quaternion and colour helpers as free functions without stored
 * state. The scalar functions form the base: the vector and quaternion ones reuse their clamping,
 * sign and smoothing, and the rotation builders rely on Vec3::Normalized turning tiny vectors into
 * exact zero. Degenerate input such as a zero axis or an empty range mostly gets a fixed fallback
 * instead of a division by zero. Angles are degrees at the interface and radians only around
 * trigonometric calls.
 */
#include "engine/math/math.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <limits>

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

namespace Mathf {

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works for a descending range: a = 4, b = 0, v = 3 gives -1 / -4 = 0.25.
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }
float MoveTowards(float c, float t, float d) {
    // Landing exactly on the target prevents overshoot and jitter around it. A negative d never
    // gets here and moves away from the target.
    if (std::fabs(t - c) <= d) return t;
    return c + Sign(t - c) * d;
}
float Repeat(float t, float length) {
    if (length == 0) return 0;
    // floor, unlike fmod, brings negative t into range: t = -1, length = 3 gives -1 + 3 = 2. The
    // clamp absorbs rounding error, so the result can equal length.
    return Clamp(t - std::floor(t / length) * length, 0.f, length);
}
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    // Folds a period of two lengths around its middle: t = 4, length = 3 stays 4 in the period of
    // 6, then 3 - |4 - 3| = 2.
    return length - std::fabs(t - length);
}
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.f);
    // Takes the shorter way round, in (-180, 180]: from 10 to 350 is 340, so -20.
    if (d > 180.f) d -= 360.f;
    return d;
}
float LerpAngle(float a, float b, float t) {
    float d = DeltaAngle(a, b);
    return a + d * Clamp01(t);
}
bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude. The Epsilon term keeps it above zero when
    // both are 0, where a strict less-than would otherwise fail.
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.f);
}
float Sign(float f) { return f >= 0.f ? 1.f : -1.f; }
int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }
int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.f * t * t * t + 3.f * t * t;
    return to * t + from * (1.f - t);
}

// A critically damped spring that carries its speed in velocity from call to call. With current 0,
// target 100, velocity 0, smoothTime and dt 0.1 and maxSpeed 5, change is cut to -0.5, the working
// target becomes 0.5, and the result is about 0.28.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    // Polynomial approximation of exp(-x), which stays between 0 and 1 for any x of 0 or more, so
    // long frames don't blow up.
    float expo = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // Moves the working target within reach, which is how maxSpeed takes effect; originalTo keeps
    // the real one for the overshoot test.
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * expo;
    float output = target + (change + temp) * expo;
    // True when the step passed the real target, or when current was already there and the step
    // didn't rise above it. Snapping also brings the velocity to 0.
    if ((originalTo - current > 0.f) == (output > originalTo)) {
        output = originalTo;
        velocity = dt > 0 ? (output - originalTo) / dt : 0.f;
    }
    return output;
}

}  // namespace Mathf

namespace Vec3 {

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Vector3 MoveTowards(const Vector3& c, const Vector3& t, float maxDelta) {
    Vector3 d = t - c;
    float len = glm::length(d);
    // The zero test matters for a negative maxDelta, where the first one lets len = 0 through to
    // the division.
    if (len <= maxDelta || len == 0.f) return t;
    return c + d / len * maxDelta;
}
Vector3 Normalized(const Vector3& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector3(0);
}
Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float len = glm::length(v);
    return len > maxLength && len > 0.f ? v / len * maxLength : v;
}
float Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.f;
    // Rounding can push the cosine of parallel vectors just past 1, and acos would then return
    // NaN.
    float dot = Mathf::Clamp(glm::dot(from, to) / denom, -1.f, 1.f);
    return std::acos(dot) * Mathf::Rad2Deg;
}
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float unsignedAngle = Angle(from, to);
    Vector3 c = glm::cross(from, to);
    // Sign(0) is 1, so opposite vectors, whose cross product is zero, give +180.
    float sign = Mathf::Sign(glm::dot(axis, c));
    return unsignedAngle * sign;
}
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n) {
    float sq = glm::dot(n, n);
    if (sq < Mathf::Epsilon) return v;
    // Dividing by the squared length lets n have any length.
    return v - n * (glm::dot(v, n) / sq);
}
// Each axis is smoothed on its own, so maxSpeed limits each component and a diagonal move can be
// faster.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float dt, float maxSpeed) {
    Vector3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = Mathf::SmoothDamp(current[i], target[i], velocity[i], smoothTime, dt, maxSpeed);
    return out;
}

}  // namespace Vec3

namespace Quat {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Vec3::Normalized(axis);
    if (n == Vector3(0)) return identity;
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion Euler(float x, float y, float z) {
    // The rightmost factor acts on a vector first, so this product fixes the Euler order;
    // EulerAngles is derived from the same order and must change with it.
    return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}
Quaternion Euler(const Vector3& d) { return Euler(d.x, d.y, d.z); }

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0.f) r += 360.f;
    // A tiny negative angle plus 360 rounds to 360 itself, which lies outside the range.
    if (r >= 360.f || r < 0.f) r = 0.f;
    // -0.0 and values rounding to 360 read back as 0
    if (r == 0.f) r = 0.f;
    return r;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // GLM stores matrices by column; this allows the usual row, column notation.
    auto R = [&](int row, int col) { return m[col][row]; };
    float sx = Mathf::Clamp(-R(1, 2), -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        // Looking straight up or down, y and z turn about the same line and can't be told apart.
        // All of the turn goes to y: at x = 90, y = 30 with z = 10 comes back as y = 20, z = 0.
        z = 0.f;
        y = std::atan2(-R(2, 0), R(0, 0));
    }
    return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Vec3::Normalized(forward);
    if (f == Vector3(0)) return identity;
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking along the up axis: any right vector perpendicular to it serves.
        r = glm::cross(std::fabs(f.x) < 0.9f ? Vec3::right : Vec3::forward, f);
    }
    r = glm::normalize(r);
    // Rebuilt from f and r, so the caller's up need not be perpendicular to forward.
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, Mathf::Clamp01(t));
}
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation; flipping one keeps the blend on the shorter arc.
    Quaternion bb = glm::dot(a, b) < 0.f ? -b : b;
    return glm::normalize(a * (1.f - t) + bb * t);
}
float Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::fabs(glm::dot(a, b)), 1.f);
    // The dot product gives the cosine of half the angle, hence the doubling. Rotations closer
    // than about 0.16 degrees count as equal, which makes RotateTowards finish on its target.
    return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * Mathf::Rad2Deg;
}
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.f) return to;
    // With 90 degrees to go and maxDegrees 30, the fraction is 1/3; the cap at 1 prevents
    // overshoot.
    return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}
Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    return glm::rotation(Vec3::Normalized(from), Vec3::Normalized(to));
}
Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }

}  // namespace Quat
}  // namespace engine
