#pragma once
// Where the ray through a screen point meets a horizontal plane (a height) or a plane facing the
// camera (a depth). A ray parallel to the plane never meets it: that is logged and the ray's
// origin is returned.
#include "engine/math/math.h"

namespace engine {
class Camera;
}

namespace Utilities {

class InputPositionUtil {
public:
    static engine::Vector3 ScreenToWorldPosition(const engine::Vector3& screenPoint,
                                                 const engine::Camera* camera,
                                                 float targetPositionY);
    static engine::Vector3 ScreenToWorldPosition(const engine::Vector2& screenPoint,
                                                 const engine::Camera* camera,
                                                 float targetPositionY);
    static engine::Vector3 ScreenToWorldPositionZ(const engine::Vector2& screenPoint,
                                                  const engine::Camera* camera,
                                                  float targetPositionZ);
};

}  // namespace Utilities
