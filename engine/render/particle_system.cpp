/*
 * Simulates particle systems on the CPU. ParticleSimulation holds the enabled systems and steps
 * each one in the LateUpdate phase; a step ages and moves the live particles, then works through
 * the start delay, bursts and emission rate to add new ones through EmitOne. Play, Pause and Stop
 * only change the flags and clocks that the next step reads, apart from a Stop that also clears.
 * Randomness comes from one generator per system, so the order of draws is part of the result.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "engine/core/transform.h"

namespace engine {
namespace {
uint32_t& SeedCounter() {
    static uint32_t n = 0;
    return n;
}
// Resetting the counter lets systems without a seed of their own get the same seeds again,
// provided they first draw in the same order.
ENGINE_STATIC_RESET([] { SeedCounter() = 0; });
const Vector3 kGravity{0.f, -9.81f, 0.f};
}  // namespace

ENGINE_REGISTER_COMPONENT(ParticleSystem);

const EnumTable& EnumNames<ParticleSystemSimulationSpace>::Get() {
    static const EnumTable t{{{"Local", 0}, {"World", 1}}};
    return t;
}
const EnumTable& EnumNames<ParticleSystemShapeType>::Get() {
    static const EnumTable t{{{"Sphere", 0}, {"Hemisphere", 1}, {"Cone", 4}, {"Box", 5}}};
    return t;
}

void MinMaxCurve::Reflect(Fields& f) {
    if (f.reading()) {
        // NaN marks a missing "constant", so any real number can be authored. Min and max are read
        // afterwards and can still override: constant 3 with max 5 gives 3 to 5.
        float c = std::numeric_limits<float>::quiet_NaN();
        f.Field("constant", c);
        if (!std::isnan(c)) constantMin = constantMax = c;
    } else if (IsConstant()) {
        float c = constantMax;
        f.Field("constant", c);
        return;
    }
    f.Field("min", constantMin);
    f.Field("max", constantMax);
}

void MinMaxGradient::Reflect(Fields& f) {
    if (f.reading()) {
        // A negative red marks the colour as missing; only that channel is tested.
        Color c(-1, -1, -1, -1);
        f.Field("color", c);
        if (c.r >= 0) colorMin = colorMax = c;
    } else if (colorMin == colorMax) {
        Color c = colorMax;
        f.Field("color", c);
        return;
    }
    f.Field("min", colorMin);
    f.Field("max", colorMax);
}

void ParticleSystem::MainModule::Reflect(Fields& f) {
    f.Field("duration", duration);
    f.Field("loop", loop);
    f.Field("startDelay", startDelay);
    f.Field("startLifetime", startLifetime);
    f.Field("startSpeed", startSpeed);
    f.Field("startSize", startSize);
    f.Field("startColor", startColor);
    f.Field("gravityModifier", gravityModifier);
    f.Field("maxParticles", maxParticles);
    f.Field("playOnAwake", playOnAwake);
    f.Field("simulationSpace", simulationSpace);
    f.Field("simulationSpeed", simulationSpeed);
    f.Field("useUnscaledTime", useUnscaledTime);
}

void ParticleSystem::Burst::Reflect(Fields& f) {
    f.Field("time", time);
    f.Field("count", count);
}

void ParticleSystem::EmissionModule::Reflect(Fields& f) {
    f.Field("enabled", enabled);
    f.Field("rateOverTime", rateOverTime);
    f.Field("bursts", bursts);
}

void ParticleSystem::ShapeModule::Reflect(Fields& f) {
    f.Field("enabled", enabled);
    f.Field("shapeType", shapeType);
    f.Field("angle", angle);
    f.Field("radius", radius);
    f.Field("scale", scale);
}

void ParticleSystem::CollisionModule::Reflect(Fields& f) {
    f.Field("enabled", enabled);
    f.Field("sendCollisionMessages", sendCollisionMessages);
    f.Field("collidesWith", collidesWith);
    f.Field("bounce", bounce);
    f.Field("dampen", dampen);
    f.Field("lifetimeLoss", lifetimeLoss);
}

void ParticleSystem::Reflect(Fields& f) {
    f.Field("main", main);
    f.Field("emission", emission);
    f.Field("shape", shape);
    f.Field("collision", collision);
    f.Field("randomSeed", randomSeed);
}

template <typename F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    if (!withChildren) {
        f(this);
        return;
    }
    for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(true)) f(ps);
}

float ParticleSystem::Random01() {
    // Zero means not seeded yet. It is also the one state xorshift cannot leave, so a zero seed
    // becomes 1.
    if (rng_ == 0) {
        uint32_t seed = randomSeed ? randomSeed : 0x9E3779B9u * (++SeedCounter());
        rng_ = seed ? seed : 1u;
    }
    // xorshift32: small, fast and the same on every machine.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem* ps) {
        // A paused system carries on with its clock, delay and accumulator intact. One already
        // playing is left alone, so repeated calls do not restart it.
        if (ps->paused_) {
            ps->paused_ = false;
            ps->playing_ = true;
            return;
        }
        if (ps->playing_) return;
        ps->playing_ = true;
        ps->emitting_ = true;
        ps->time_ = 0.f;
        ps->emitAccumulator_ = 0.f;
        ps->delayLeft_ = ps->main.startDelay.Evaluate(ps->Random01());
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem* ps) {
        // Without clearing, the particles already out live on, because Step ages them before it
        // looks at playing_.
        ps->playing_ = false;
        ps->emitting_ = false;
        ps->paused_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps->particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem* ps) {
        if (ps->IsAlive()) {
            ps->paused_ = true;
            ps->playing_ = false;
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem* ps) { ps->particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the limit new particles are dropped; none of the old ones is removed to make room.
    if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
    Vector3 pos{0, 0, 0};
    Vector3 dir{0, 0, 1};
    if (shape.enabled) {
        switch (shape.shapeType) {
            case ParticleSystemShapeType::Sphere:
            case ParticleSystemShapeType::Hemisphere: {
                // A uniform z with a uniform angle spreads directions evenly over the sphere; the
                // hemisphere folds the back half forward.
                float z = 2.f * Random01() - 1.f;
                float a = 2.f * Mathf::PI * Random01();
                float r = std::sqrt(std::max(0.f, 1.f - z * z));
                dir = {r * std::cos(a), r * std::sin(a), z};
                if (shape.shapeType == ParticleSystemShapeType::Hemisphere) dir.z = std::fabs(dir.z);
                // The cube root fills the volume evenly: a draw of 0.125 gives half the radius,
                // which encloses an eighth of the volume.
                pos = dir * (shape.radius * std::cbrt(Random01()));
                break;
            }
            case ParticleSystemShapeType::Cone: {
                float a = 2.f * Mathf::PI * Random01();
                // The square root does the same for a disc: a draw of 0.25 gives half the radius,
                // a quarter of the area.
                float d = shape.radius * std::sqrt(Random01());
                pos = {d * std::cos(a), d * std::sin(a), 0.f};
                // Points at the rim leave at the cone's angle, the centre straight ahead.
                float spread = std::tan(shape.angle * Mathf::Deg2Rad);
                // With no radius there is no rim to measure against, so a random fraction spreads
                // the directions instead.
                float k = shape.radius > 0 ? d / shape.radius : Random01();
                dir = Vec3::Normalized({std::cos(a) * spread * k, std::sin(a) * spread * k, 1.f});
                break;
            }
            case ParticleSystemShapeType::Box:
                pos = {(Random01() - 0.5f) * shape.scale.x, (Random01() - 0.5f) * shape.scale.y,
                       (Random01() - 0.5f) * shape.scale.z};
                break;
        }
    }
    Particle p;
    // Each Evaluate takes one draw, even for a constant. Adding or reordering draws changes what a
    // given randomSeed produces.
    float speed = main.startSpeed.Evaluate(Random01());
    p.startLifetime = p.remainingLifetime = std::max(0.0001f, main.startLifetime.Evaluate(Random01()));
    p.startSize = main.startSize.Evaluate(Random01());
    p.startColor = main.startColor.Evaluate(Random01());
    p.randomSeed = rng_;
    // World particles fix their place and heading at birth and ignore later moves of the object;
    // local ones keep following it through ToWorld.
    if (main.simulationSpace == ParticleSystemSimulationSpace::World && gameObject()) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->rotation() * dir * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

Vector3 ParticleSystem::ToWorld(const Particle& p) const {
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) return p.position;
    return transform()->TransformPoint(p.position);
}

void ParticleSystem::Simulate(float seconds) { Step(seconds); }

void ParticleSystem::Step(float dt) {
    if (paused_ || dt <= 0) return;
    dt *= main.simulationSpeed;

    // Age and move what is already out, so a particle emitted this step starts where it was born.
    Vector3 g = kGravity * main.gravityModifier;
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local && gameObject())
        g = transform()->InverseTransformDirection(g);
    for (auto& p : particles_) {
        p.remainingLifetime -= dt;
        // Velocity changes before position, so the new speed already counts in this step.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.remainingLifetime <= 0.f; }),
                     particles_.end());

    if (!playing_) return;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // The time left after the delay goes to emission: 0.1 of delay and a step of 0.25 leave
        // 0.15.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    if (emitting_) {
        float from = time_;
        float to = time_ + dt;
        // One step may cross the cycle's end; a looping system starts its next cycle there.
        while (true) {
            // With duration 1, time 0.9 and a step of 0.3, a looping system covers 0.9 to 1.0,
            // then 0 to 0.2, and ends at time 0.2.
            float end = std::min(to, main.duration);
            if (emission.enabled) {
                // The start of the window counts and its end does not, so a burst on the border of
                // two steps fires once. One timed at the duration itself is never reached.
                for (auto& b : emission.bursts)
                    if (b.time >= from && b.time < end) Emit(b.count);
                // The fraction carries over: a rate of 10 with steps of 0.016 adds 0.16 each time,
                // so the seventh step reaches 1.12, emits one and keeps 0.12.
                emitAccumulator_ += emission.rateOverTime.Evaluate(Random01()) * (end - from);
                int n = static_cast<int>(emitAccumulator_);
                emitAccumulator_ -= n;
                Emit(n);
            }
            if (to < main.duration) {
                time_ = to;
                break;
            }
            if (!main.loop) {
                time_ = main.duration;
                emitting_ = false;
                break;
            }
            from = 0;
            to -= main.duration;
            // Without a positive duration, to would never drop below it and the loop would not
            // end.
            if (main.duration <= 0) {
                time_ = 0;
                break;
            }
        }
    }
    // A finished non-looping system stops playing once its last particle is gone.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
    if (World* w = World::Current()) w->GetSystem<ParticleSimulation>().Add(this);
    // Children are left out because each system runs its own OnEnable. As OnDisable stops and
    // clears, enabling again starts afresh.
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    if (World* w = World::Current())
        if (auto* sim = w->FindSystem<ParticleSimulation>()) sim->Remove(this);
}

void ParticleSimulation::Add(ParticleSystem* ps) {
    // A system listed twice would be stepped twice a frame.
    for (auto& r : systems_)
        if (r.get() == ps) return;
    systems_.emplace_back(ps);
}

void ParticleSimulation::Remove(ParticleSystem* ps) {
    systems_.erase(std::remove_if(systems_.begin(), systems_.end(),
                                  [ps](const Ref<ParticleSystem>& r) { return !r || r.get() == ps; }),
                   systems_.end());
}

std::vector<ParticleSystem*> ParticleSimulation::systems() const {
    std::vector<ParticleSystem*> out;
    for (auto& r : systems_)
        if (ParticleSystem* ps = r.get()) out.push_back(ps);
    return out;
}

void ParticleSimulation::OnPhase(Phase phase) {
    if (phase != Phase::LateUpdate) return;
    // References that have gone null are dropped before stepping, then each system advances by the
    // clock it has chosen.
    systems_.erase(std::remove_if(systems_.begin(), systems_.end(),
                                  [](const Ref<ParticleSystem>& r) { return !r; }),
                   systems_.end());
    for (ParticleSystem* ps : systems())
        ps->Step(ps->main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace engine
