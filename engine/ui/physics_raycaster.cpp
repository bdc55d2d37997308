/*
 * Reflects the raycaster's settings, finds its camera on the same object at each call, and asks
 * the current world for the input and event systems when enabled.
 */
#include "engine/ui/physics_raycaster.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(PhysicsRaycaster);

Camera* PhysicsRaycaster::eventCamera() const { return GetComponent<Camera>(); }

void PhysicsRaycaster::Reflect(Fields& f) {
    f.Field("eventMask", eventMask);
    f.Field("maxRayIntersections", maxRayIntersections);
}

void PhysicsRaycaster::OnEnable() {
    // Without a current world, enabling does nothing.
    if (World* w = World::Current()) {
        w->GetSystem<InputSystem>();
        w->GetSystem<EventSystem>();
    }
}

}  // namespace engine
