/*
 * Lets other code react to an object's physics contacts by subscribing, without a script class of
 * its own. Each engine callback raises the matching event within the same call and passes its
 * argument on unchanged; the component keeps no record of contacts, so a late subscriber hears
 * nothing of earlier ones.
 */
#pragma once
// Relays the object's trigger and collision callbacks as events, each with the other party.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {
// Declarations suffice here because both types are only passed on by pointer or reference.
class Collider;
struct Collision;
}  // namespace engine

namespace Utilities {

class CollisionDetector : public engine::Script {
    ENGINE_COMPONENT(CollisionDetector)
public:
    engine::Event<engine::Collider*> TriggerEntered;
    engine::Event<engine::Collider*> TriggerStayed;
    engine::Event<engine::Collider*> TriggerExited;
    engine::Event<const engine::Collision&> CollisionEntered;
    engine::Event<const engine::Collision&> CollisionStayed;
    engine::Event<const engine::Collision&> CollisionExited;

    void OnTriggerEnter(engine::Collider* other) override { TriggerEntered.Raise(other); }
    void OnTriggerStay(engine::Collider* other) override { TriggerStayed.Raise(other); }
    void OnTriggerExit(engine::Collider* other) override { TriggerExited.Raise(other); }
    void OnCollisionEnter(const engine::Collision& c) override { CollisionEntered.Raise(c); }
    void OnCollisionStay(const engine::Collision& c) override { CollisionStayed.Raise(c); }
    void OnCollisionExit(const engine::Collision& c) override { CollisionExited.Raise(c); }
};

}  // namespace Utilities
