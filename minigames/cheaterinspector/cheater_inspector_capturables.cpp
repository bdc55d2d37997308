/*
 * Switches the target's collider from float animation events. The collider's enabled flag is the
 * only state kept: a photo clears it, and the next event with a high enough value sets it again.
 */
#include "minigames/cheaterinspector/cheater_inspector_capturables.h"

#include "core/util/anim_event_trigger_detector.h"
#include "engine/physics/box_collider.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(CheaterInspector_Capturables);

void CheaterInspector_Capturables::Reflect(engine::Fields& f) {
    f.Field("_collider", _collider);
    f.Field("_animEvent", _animEvent);
}

engine::BoxCollider* CheaterInspector_Capturables::Collider() const {
    return _collider.get();
}

void CheaterInspector_Capturables::Start() {
    if (auto* relay = _animEvent.get())
        relay->AnimEventOccuredWithFloat.Add(this, &CheaterInspector_Capturables::ColliderEnabled);
}

void CheaterInspector_Capturables::ColliderEnabled(float value) {
    // The threshold itself counts as on: 0.5 and 1 enable the collider, 0.4 and 0 disable it.
    if (auto* c = _collider.get()) c->set_enabled(value >= kEnableFrom);
}

void CheaterInspector_Capturables::Captured() {
    if (auto* c = _collider.get()) c->set_enabled(false);
}

}  // namespace GameMechBehaviours::MiniGames
