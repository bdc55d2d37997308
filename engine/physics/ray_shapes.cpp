/*
 * Intersects rays with simple solids in closed form. Box and Hull clip the ray to an interval,
 * tracking the latest entry and the earliest exit, and miss once it is empty. Sphere solves a
 * quadratic, and Capsule combines a cylinder side test with two calls to Sphere. Outputs are
 * written only on a hit, so callers must check the result before reading them.
 */
#include "engine/physics/ray_shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine::RayShapes {

bool Box(const Vector3& o, const Vector3& d, const Vector3& h, float maxT, float& t, Vector3& n) {
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0.f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so it can hit only if its
        // origin already lies between them. This also avoids a division by nearly zero.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float inv = 1.f / d[i];
        float t1 = (-h[i] - o[i]) * inv;
        float t2 = (h[i] - o[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        // The last face pair entered is the one actually hit. With o.z = -5, d.z = 1 and h.z = 1,
        // t1 is 4 and t2 is 6, and the normal is -1 because it opposes the direction.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = d[i] > 0.f ? -1.f : 1.f;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // A negative entry means the ray starts inside the box or has it behind.
    if (axis < 0 || tmin < 0.f || tmin > maxT) return false;
    t = tmin;
    n = Vector3(0);
    n[axis] = sign;
    return true;
}

bool Sphere(const Vector3& o, const Vector3& d, float r, float maxT, float& t, Vector3& n) {
    float c = glm::dot(o, o) - r * r;
    float b = glm::dot(o, d);
    if (c < 0.f || b > 0.f) return false;  // inside, or heading away
    float disc = b * b - c;
    if (disc < 0.f) return false;
    float hit = -b - std::sqrt(disc);
    // Rounding can push a start on the surface slightly below zero.
    if (hit < 0.f) hit = 0.f;
    if (hit > maxT) return false;
    t = hit;
    n = (o + d * hit) / r;
    return true;
}

bool Capsule(const Vector3& o, const Vector3& d, float r, float hs, int axis, float maxT, float& t,
             Vector3& n) {
    Vector3 a(0);
    a[axis] = 1.f;
    float along = std::clamp(o[axis], -hs, hs);
    if (glm::dot(o - a * along, o - a * along) < r * r) return false;  // starts inside
    bool found = false;
    float best = maxT;
    // The side: an infinite cylinder, kept where it lies between the caps.
    Vector3 op = o - a * o[axis], dp = d - a * d[axis];
    float A = glm::dot(dp, dp);
    if (A > 1e-12f) {
        float B = glm::dot(op, dp), C = glm::dot(op, op) - r * r;
        float disc = B * B - A * C;
        if (disc >= 0.f) {
            float hit = (-B - std::sqrt(disc)) / A;
            float h = o[axis] + d[axis] * hit;
            if (hit >= 0.f && hit <= best && std::fabs(h) <= hs) {
                best = hit;
                Vector3 p = o + d * hit;
                n = (p - a * h) / r;
                found = true;
            }
        }
    }
    for (float end : {-hs, hs}) {
        float hit = 0;
        Vector3 cn;
        // Passing best as the limit lets a cap replace the side hit only when it is no farther.
        if (Sphere(o - a * end, d, r, best, hit, cn)) {
            best = hit;
            n = cn;
            found = true;
        }
    }
    if (found) t = best;
    return found;
}

bool Hull(const Vector3& o, const Vector3& d, const std::vector<Vector4>& planes, float maxT,
          float& t, Vector3& n) {
    if (planes.empty()) return false;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    Vector3 enterNormal(0);
    for (const Vector4& p : planes) {
        Vector3 pn(p);
        float dist = glm::dot(pn, o) + p.w;  // > 0: outside this face
        float speed = glm::dot(pn, d);
        if (std::fabs(speed) < 1e-12f) {
            if (dist > 0.f) return false;
            continue;
        }
        float at = -dist / speed;
        if (speed < 0.f) {
            if (at > enter) {
                enter = at;
                enterNormal = pn;
            }
        } else {
            leave = std::min(leave, at);
        }
        if (enter > leave) return false;
    }
    if (enter < 0.f || enter > maxT) return false;  // starts inside, or too far
    t = enter;
    n = enterNormal;
    return true;
}

}  // namespace engine::RayShapes
