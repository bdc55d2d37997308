/*
 * Forwards the static physics calls to the state of the current world. Settings go through S(),
 * which finds the world's settings or a throwaway copy; ray casts and the sync go to the world's
 * PhysicsWorld if it has one and otherwise report no hit or do nothing. The Ray overloads unpack
 * the ray and call the origin and direction ones. The accessors of RaycastHit and Collision also
 * live here and follow the stored references to the objects behind them.
 */
#include "engine/physics/physics.h"

#include <array>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// With no world the reads see the defaults and writes go nowhere.
PhysicsSettings& S() {
    if (PhysicsSettings* s = PhysicsSettings::Current()) return *s;
    static PhysicsSettings scratch;
    // Reset on every call, so a write made without a world is gone at the next read; for the same
    // reason a returned reference must not be relied on across a second call.
    scratch = PhysicsSettings{};
    return scratch;
}

// Guards both the array index and the shift count, which would be undefined for 32 or more.
bool ValidLayer(int l) { return l >= 0 && l < 32; }

PhysicsWorld::Query MakeQuery(float maxDistance, int layerMask, QueryTriggerInteraction q) {
    PhysicsWorld::Query query;
    query.maxDistance = maxDistance;
    query.layerMask = layerMask;
    // Collide and Ignore in the call override the world's setting; UseGlobal defers to it at the
    // moment of the call.
    query.hitTriggers = q == QueryTriggerInteraction::Collide ||
                        (q == QueryTriggerInteraction::UseGlobal && S().queriesHitTriggers);
    return query;
}

}  // namespace

// Null when the collider is gone or is not attached to a body.
Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}
GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.get();
    return c ? c->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    return c ? c->transform() : nullptr;
}

GameObject* Collision::gameObject() const {
    // The body's object wins over the collider's: a hit on a child collider reports the parent
    // that carries the rigidbody.
    if (Rigidbody* rb = rigidbody.get()) return rb->gameObject();
    Collider* c = collider.get();
    return c ? c->gameObject() : nullptr;
}
Transform* Collision::transform() const {
    GameObject* go = gameObject();
    return go ? go->transform() : nullptr;
}

namespace Physics {

Vector3 gravity() { return S().gravity; }
void set_gravity(const Vector3& g) { S().gravity = g; }

void IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Log::Error("IgnoreLayerCollision: layers must be in 0-31 (got {} and {})", layer1, layer2);
        return;
    }
    // Both rows are written to keep the matrix symmetric: ignoring layers 3 and 5 sets bit 5 in
    // row 3 and bit 3 in row 5.
    auto& m = S().ignored;
    uint32_t before1 = m[layer1], before2 = m[layer2];
    if (ignore) {
        m[layer1] |= 1u << layer2;
        m[layer2] |= 1u << layer1;
    } else {
        m[layer1] &= ~(1u << layer2);
        m[layer2] &= ~(1u << layer1);
    }
    // A call that changes nothing leaves the version alone, which spares the simulation from
    // filtering all its pairs again.
    if (m[layer1] != before1 || m[layer2] != before2) S().matrixVersion++;
}

bool GetIgnoreLayerCollision(int layer1, int layer2) { return S().Ignores(layer1, layer2); }

bool queriesHitTriggers() { return S().queriesHitTriggers; }
void set_queriesHitTriggers(bool value) { S().queriesHitTriggers = value; }
bool autoSyncTransforms() { return S().autoSyncTransforms; }
void set_autoSyncTransforms(bool value) { S().autoSyncTransforms = value; }

void SyncTransforms() {
    // Find does not create a simulation, so syncing a world without physics costs nothing.
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->SyncTransforms();
}

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
             int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Find();
    return w && w->Raycast(origin, direction, MakeQuery(maxDistance, layerMask, triggers), &hit);
}

bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Find();
    return w && w->Raycast(origin, direction, MakeQuery(maxDistance, layerMask, triggers), nullptr);
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                   float maxDistance, int layerMask,
                                   QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Find();
    if (!w) return {};
    return w->RaycastAll(origin, direction, MakeQuery(maxDistance, layerMask, triggers));
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                   QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

}  // namespace Physics
}  // namespace engine
