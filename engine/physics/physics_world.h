#pragma once
// The world's physics system: owns the Bullet world, keeps it in step with colliders, bodies and
// transforms, steps it once per fixed step and delivers trigger and collision callbacks. Game code
// talks to Physics:: and the components; this is their back end.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld final : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The current world's physics; Find() is null while nothing physical was ever made.
    static PhysicsWorld* Find();
    static PhysicsWorld* Get();

    // In LateUpdate it tests particles after the particle systems have moved them.
    int Priority() const override { return 50; }
    void OnPhase(Phase phase) override;
    void OnComponentDestroyed(Component* c) override;

    // Components report themselves here.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderChanged(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void BodyChanged(Rigidbody* rb);
    // A body woken by a change of its own velocity, forces or pose.
    void Wake(Rigidbody* rb);

    // Builds what changed in the set of colliders and bodies.
    void Flush();
    // Flush, then write changed transforms into the physics.
    void SyncTransforms();
    // One simulation step of `dt` seconds with its callbacks.
    void Step(float dt);

    struct Query {
        int layerMask = -1;
        bool hitTriggers = true;
        float maxDistance = 0.f;
    };
    bool Raycast(const Vector3& origin, const Vector3& direction, const Query& q, RaycastHit* hit);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                       const Query& q);
    bool RaycastOne(const Collider* c, const Vector3& origin, const Vector3& direction,
                    float maxDistance, RaycastHit& hit);

    // Steps taken so far; handy for systems that work per step.
    uint64_t stepCount() const;
    // How many colliders are in the simulation (tests, benchmarks).
    int colliderCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
