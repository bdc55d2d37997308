#pragma once
// Particle collisions. Every particle of a system whose collision module is on is tested once a
// frame, after the systems have moved, along the stretch it travelled since the last test,
// against the solid colliders on the module's `collidesWith` layers (triggers are ignored, and a
// particle that starts inside a collider passes through it). At a hit the particle is put on the
// surface and bounces (`bounce`, `dampen`) or loses lifetime (`lifetimeLoss` x its start
// lifetime; a particle with none left dies). With `sendCollisionMessages`, every Script on the
// emitter's object receives OnParticleCollision(object hit) once for each particle and each
// object that particle hits, after all systems were tested.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {

class GameObject;
class ParticleSystem;
class PhysicsWorld;

class ParticleCollisions {
public:
    void Update(PhysicsWorld& physics, const std::vector<ParticleSystem*>& systems);
    // Particles followed across frames (tests, diagnostics).
    size_t trackedCount() const;

private:
    struct Track {
        Vector3 last{0, 0, 0};
        std::vector<uint64_t> hitObjects;  // instance ids, each reported once
        bool alive = false;
    };
    struct SystemTracks {
        Ref<ParticleSystem> system;
        std::unordered_map<uint32_t, Track> particles;  // by the particle's seed
    };
    struct Report {
        Ref<ParticleSystem> emitter;
        Ref<GameObject> hit;
    };
    void UpdateSystem(PhysicsWorld& physics, ParticleSystem& ps, SystemTracks& tracks,
                      std::vector<Report>& reports);
    std::vector<SystemTracks> systems_;
};

}  // namespace engine
