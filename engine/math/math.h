/*
 * Gives the engine its math vocabulary: GLM types under engine names, a colour type, and helper
 * functions grouped by what they work on. Because the names are aliases, GLM's own operators and
 * functions apply to them directly. The helpers keep nothing between calls; smoothing over several
 * frames works through a velocity that the caller stores and passes back in.
 */
#pragma once
// Vector, quaternion and colour types on GLM, with the engine's conventions: Y up, +Z forward,
// Euler angles in degrees applied Z, then X, then Y, and read back in [0, 360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

// Opaque black by default. Components aren't limited to 0..1 here, and Lerp clamps only t.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    // Exact float comparison, so colours that went through arithmetic may differ by a rounding
    // error.
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    // A slightly warm yellow, not (1, 1, 0): comparing with the pure one fails.
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static Color Lerp(const Color& a, const Color& b, float t);
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.f;
inline constexpr float Rad2Deg = 180.f / PI;
// The smallest normal float, not the spacing of floats near 1. It serves to detect zero; as a
// tolerance between ordinary values it is far too small.
inline constexpr float Epsilon = 1.17549435e-38f;
inline constexpr float Infinity = INFINITY;

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
int Clamp(int v, int lo, int hi);
// Clamps t to 0..1, as do LerpAngle, SmoothStep and the Lerp functions for vectors and
// quaternions; use LerpUnclamped to extrapolate.
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where v lies between a and b, clamped to 0..1; 0 when a equals b.
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
float DeltaAngle(float current, float target);
// Goes the short way round but doesn't wrap the result: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t);
bool Approximately(float a, float b);
float Sign(float f);  // 1 for 0 and above, -1 below
int RoundToInt(float f);  // halves to even, like banker's rounding
int FloorToInt(float f);
int CeilToInt(float f);
float SmoothStep(float from, float to, float t);
// Keep one velocity per smoothed value, start it at 0 and leave it alone between calls. smoothTime
// is raised to at least 0.0001.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
}  // namespace Mathf

namespace Vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};
float Distance(const Vector3& a, const Vector3& b);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
Vector3 Normalized(const Vector3& v);  // zero stays zero
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
float Angle(const Vector3& from, const Vector3& to);  // degrees, [0, 180]
// Positive when turning from `from` to `to` is a positive rotation about axis: forward to right
// about up is +90.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float deltaTime, float maxSpeed = Mathf::Infinity);
}  // namespace Vec3

namespace Quat {
// The constructor takes w first, so the leading 1 is the scalar part.
inline const Quaternion identity{1, 0, 0, 0};  // w, x, y, z
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
Vector3 EulerAngles(const Quaternion& q);  // each in [0, 360)
Quaternion AngleAxis(float degrees, const Vector3& axis);
// A zero forward gives identity; an up parallel to forward is replaced by another axis.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// Normalised linear blend: the same path as Slerp, but not at constant angular speed.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Inverse(const Quaternion& q);
float Angle(const Quaternion& a, const Quaternion& b);
}  // namespace Quat

}  // namespace engine
