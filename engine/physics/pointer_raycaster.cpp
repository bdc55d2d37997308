/*
 * Hands the event system a callback that turns each pointer ray into a Physics::Raycast call and
 * copies the hit into a RaycastResult.
 */
#include "engine/physics/pointer_raycaster.h"

#include "engine/physics/physics.h"
#include "engine/ui/event_system.h"

namespace engine {

void InstallPhysicsPointerRaycaster() {
    EventSystem::SetDefaultWorldRaycaster(
        [](const Ray& ray, float maxDistance, int layerMask) -> std::optional<RaycastResult> {
            RaycastHit hit;
            // A miss returns an empty optional, so hit is read only after a successful cast.
            if (!Physics::Raycast(ray, hit, maxDistance, layerMask)) return std::nullopt;
            RaycastResult r;
            r.gameObject = hit.gameObject();
            r.distance = hit.distance;
            r.worldPosition = hit.point;
            r.worldNormal = hit.normal;
            return r;
        });
}

void UninstallPhysicsPointerRaycaster() { EventSystem::SetDefaultWorldRaycaster(nullptr); }

}  // namespace engine
