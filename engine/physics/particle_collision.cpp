/*
 * Sweeps a ray along each live particle's path since the previous update and applies bounce,
 * damping and lifetime loss at the hit. Tracks keyed by particle seed carry the last world
 * position and the objects already reported from one update to the next. Update() first runs
 * UpdateSystem() on the systems with collision enabled, which changes particles and gathers
 * reports, and only then calls scripts, so no script runs while particles or tracks are being
 * walked.
 */
#include "engine/physics/particle_collision.h"

#include <algorithm>
#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/particle_system.h"

namespace engine {
namespace {

// A particle set on a surface sits this far out of it, so its next stretch starts outside.
constexpr float kSurfaceOffset = 1e-3f;

// Exceptions are caught per script, so one that throws is logged and the scripts after it still
// get the message.
void Deliver(ParticleSystem* emitter, GameObject* hit) {
    for (Script* s : emitter->gameObject()->GetComponents<Script>()) {
        try {
            s->OnParticleCollision(hit);
        } catch (const std::exception& e) {
            Log::Error("Exception in OnParticleCollision of '{}': {}", s->name(), e.what());
        } catch (...) {
            Log::Error("Unknown exception in OnParticleCollision of '{}'", s->name());
        }
    }
}

}  // namespace

size_t ParticleCollisions::trackedCount() const {
    size_t n = 0;
    for (auto& s : systems_) n += s.particles.size();
    return n;
}

void ParticleCollisions::Update(PhysicsWorld& physics, const std::vector<ParticleSystem*>& systems) {
    std::vector<Report> reports;
    std::vector<SystemTracks> next;
    for (ParticleSystem* ps : systems) {
        // A skipped system isn't carried into the new list, so when enabled again its particles
        // start fresh, with no ray across the gap.
        if (!ps->collision.enabled) continue;
        auto it = std::find_if(systems_.begin(), systems_.end(),
                               [&](const SystemTracks& t) { return t.system.get() == ps; });
        SystemTracks tracks;
        if (it != systems_.end()) tracks = std::move(*it);
        tracks.system = ps;
        UpdateSystem(physics, *ps, tracks, reports);
        next.push_back(std::move(tracks));
    }
    // Systems that stopped colliding or went away forget their particles.
    systems_ = std::move(next);
    for (const Report& r : reports) {
        ParticleSystem* emitter = r.emitter.get();
        GameObject* hit = r.hit.get();
        // Both ends are read from their Ref just before delivery, and a report with either one
        // null is dropped.
        if (emitter && hit) Deliver(emitter, hit);
    }
}

void ParticleCollisions::UpdateSystem(PhysicsWorld& physics, ParticleSystem& ps, SystemTracks& tracks,
                                      std::vector<Report>& reports) {
    const auto& module = ps.collision;
    bool local = ps.main.simulationSpace == ParticleSystemSimulationSpace::Local;
    Transform* t = ps.transform();
    // Tracks not marked again by a live particle below are erased at the end.
    for (auto& [seed, track] : tracks.particles) track.alive = false;

    PhysicsWorld::Query query;
    query.layerMask = module.collidesWith;
    query.hitTriggers = false;

    auto& particles = ps.particles();
    bool anyDied = false;
    for (Particle& p : particles) {
        if (p.remainingLifetime <= 0.f) continue;
        // Travel is measured in world space, so a particle resting in a moving local-space system
        // is swept as well.
        Vector3 now = ps.ToWorld(p);
        auto [it, fresh] = tracks.particles.try_emplace(p.randomSeed);
        Track& track = it->second;
        track.alive = true;
        // A new particle has no earlier position, so its travel is zero and its first ray comes in
        // the next update.
        Vector3 from = fresh ? now : track.last;
        track.last = now;
        Vector3 travel = now - from;
        float length = glm::length(travel);
        if (length <= 1e-6f) continue;
        query.maxDistance = length;
        RaycastHit hit;
        if (!physics.Raycast(from, travel, query, &hit)) continue;

        GameObject* object = hit.gameObject();
        if (module.sendCollisionMessages && object) {
            uint64_t id = object->GetInstanceID();
            // The ids stay for as long as the track does: a particle bouncing three times on one
            // floor reports it once.
            if (std::find(track.hitObjects.begin(), track.hitObjects.end(), id) == track.hitObjects.end()) {
                track.hitObjects.push_back(id);
                reports.push_back({&ps, object});
            }
        }

        // The report is queued before this, so a particle killed by the hit still sends its
        // message. A loss of 0.25 with a start lifetime of 4 takes 1 off per hit.
        p.remainingLifetime -= module.lifetimeLoss * p.startLifetime;
        if (p.remainingLifetime <= 0.f) {
            p.remainingLifetime = 0.f;
            anyDied = true;
            continue;
        }
        Vector3 worldVelocity = local ? t->TransformVector(p.velocity) : p.velocity;
        Vector3 normalPart = hit.normal * glm::dot(worldVelocity, hit.normal);
        // Velocity (3, -4, 0) on a floor with normal (0, 1, 0), bounce 0.5 and dampen 0.1:
        // removing the normal part leaves (3, 0, 0), half of it reversed gives (3, 2, 0), and
        // damping gives (2.7, 1.8, 0).
        Vector3 bounced = (worldVelocity - normalPart - normalPart * module.bounce) * (1.f - module.dampen);
        Vector3 at = hit.point + hit.normal * kSurfaceOffset;
        // Replaces the unobstructed end point stored above; otherwise the next ray would start
        // beyond the surface. The rest of this frame's travel is dropped.
        track.last = at;
        p.position = local ? t->InverseTransformPoint(at) : at;
        p.velocity = local ? t->InverseTransformVector(bounced) : bounced;
    }
    // Dead particles leave now, before anything draws them.
    if (anyDied)
        particles.erase(std::remove_if(particles.begin(), particles.end(),
                                       [](const Particle& p) { return p.remainingLifetime <= 0.f; }),
                        particles.end());
    // A particle that died just now was marked alive, so its track goes in the next update.
    for (auto it = tracks.particles.begin(); it != tracks.particles.end();)
        it = it->second.alive ? std::next(it) : tracks.particles.erase(it);
}

}  // namespace engine
