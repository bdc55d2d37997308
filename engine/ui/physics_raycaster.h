#pragma once
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace engine {

class Camera;

// Put on a camera: the event system ray casts the 3D world through it.
class PhysicsRaycaster : public Behaviour {
    ENGINE_COMPONENT(PhysicsRaycaster)
public:
    int eventMask = -1;  // layers that can be hit (also limited by the camera's culling mask)
    int maxRayIntersections = 0;  // kept for content; the nearest hit is all we use

    Camera* eventCamera() const;
    void Reflect(Fields& f) override;
    void OnEnable() override;
};

}  // namespace engine
