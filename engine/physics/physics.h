#pragma once
// The physics facade: gravity, the layer collision matrix, ray casts and the manual transform sync.
//
// Who meets whom (as in mainstream engines):
//   - A pair of colliders interacts only when at least one of them is attached to a rigidbody
//     (on its own object or a parent), their layers collide in the matrix, both are enabled on
//     active objects, and they do not belong to the same body.
//   - Trigger callbacks (OnTriggerEnter/Stay/Exit) fire when either collider is a trigger; so a
//     trigger moved by its transform needs a (kinematic) rigidbody to meet static colliders, and
//     two static triggers never meet.
//   - Collision callbacks (OnCollisionEnter/Stay/Exit) fire for solid pairs where at least one
//     body is dynamic (not kinematic); kinematic and static solids pass through each other.
//   - Callbacks go to every Script on the collider's object and, when the collider is attached to
//     a body on another object, on the body's object too; disabled scripts receive them as well.
//   - Disabling, deactivating or destroying a collider ends its contacts silently: no exit is
//     sent to either side. Enabling it again where it overlaps reports a fresh enter.
//
// Transforms and bodies: before every fixed step the transforms that changed are written to the
// physics (dynamic bodies are teleported, kinematic ones swept so they push what they meet); after
// the step dynamic bodies write their pose back. Outside the step, transform changes reach queries
// only through SyncTransforms() (or with autoSyncTransforms on); new or re-enabled colliders are
// placed where their transform is at the first query or step after they appear.
//
// Ray casts: nearest hit first; rays that start inside a collider do not hit it. Triggers are hit
// when the query says Collide, or says UseGlobal while queriesHitTriggers() is on (the default).
#include <vector>

#include "engine/math/math.h"
#include "engine/math/ray.h"
#include "engine/physics/raycast_hit.h"

namespace engine::Physics {

inline constexpr int IgnoreRaycastLayer = 1 << 2;
inline constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
inline constexpr int AllLayers = -1;

Vector3 gravity();
void set_gravity(const Vector3& g);

// Layers 0-31; symmetric. By default every layer collides with every layer.
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);

bool queriesHitTriggers();
void set_queriesHitTriggers(bool value);
// When on, every query first syncs changed transforms into the physics.
bool autoSyncTransforms();
void set_autoSyncTransforms(bool value);

// Writes every changed transform into the physics now, without stepping.
void SyncTransforms();

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
             float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
             int layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
             int layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
             int layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Every collider along the ray, nearest first, one hit per collider.
std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                   float maxDistance = Mathf::Infinity,
                                   int layerMask = DefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                   int layerMask = DefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

}  // namespace engine::Physics
