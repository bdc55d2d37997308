#include "core/display/input_position_util.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/camera.h"

namespace Utilities {

namespace {
constexpr float kDegToRad = 0.017453292f;
// Below this the plane is (nearly) parallel to the ray, and the distance would blow up.
constexpr float kMinSine = 1e-6f;

// Sine of the angle between the ray and the plane whose normal is the removed axis. A ray along
// the normal has nothing left once the axis is removed; its angle is a right angle, not the 0
// that an angle against a zero vector would give.
float SineToPlane(const engine::Vector3& direction, const engine::Vector3& flat) {
    if (glm::dot(flat, flat) < 1e-12f) return 1.f;
    return std::sin(engine::Vec3::Angle(direction, flat) * kDegToRad);
}
}  // namespace

engine::Vector3 InputPositionUtil::ScreenToWorldPosition(const engine::Vector3& screenPoint,
                                                         const engine::Camera* camera,
                                                         float targetPositionY) {
    if (!camera) {
        engine::Log::Error("InputPositionUtil.ScreenToWorldPosition: no camera");
        return {0, 0, 0};
    }
    const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    const float sine = SineToPlane(ray.direction, {ray.direction.x, 0.f, ray.direction.z});
    if (std::fabs(sine) < kMinSine) {
        engine::Log::Error("InputPositionUtil.ScreenToWorldPosition: the ray does not meet the "
                           "plane y = {}",
                           targetPositionY);
        return ray.origin;
    }
    return ray.origin +
           engine::Vec3::Normalized(ray.direction) * (ray.origin.y - targetPositionY) / sine;
}

engine::Vector3 InputPositionUtil::ScreenToWorldPosition(const engine::Vector2& screenPoint,
                                                         const engine::Camera* camera,
                                                         float targetPositionY) {
    return ScreenToWorldPosition(engine::Vector3{screenPoint.x, screenPoint.y, 0.f}, camera,
                                 targetPositionY);
}

engine::Vector3 InputPositionUtil::ScreenToWorldPositionZ(const engine::Vector2& screenPoint,
                                                          const engine::Camera* camera,
                                                          float targetPositionZ) {
    if (!camera) {
        engine::Log::Error("InputPositionUtil.ScreenToWorldPositionZ: no camera");
        return {0, 0, 0};
    }
    const engine::Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.f});
    const float sine = SineToPlane(ray.direction, {ray.direction.x, ray.direction.y, 0.f});
    if (std::fabs(sine) < kMinSine) {
        engine::Log::Error("InputPositionUtil.ScreenToWorldPositionZ: the ray does not meet the "
                           "plane z = {}",
                           targetPositionZ);
        return ray.origin;
    }
    return ray.origin +
           engine::Vec3::Normalized(ray.direction) * (ray.origin.z - targetPositionZ) / -sine;
}

}  // namespace Utilities
