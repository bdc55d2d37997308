#pragma once
// Particles as logic plus dots: emission by rate and bursts, start values drawn from ranges,
// motion under gravity, lifetimes; each particle is drawn as a dot of its size and colour.
// Systems advance after LateUpdate on game time (or unscaled time when asked). The live
// particles stay readable and writable so that physics can test them against colliders.
#include <cstdint>
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/math/math.h"

namespace engine {

// A value that is either a constant or drawn uniformly between two constants.
struct MinMaxCurve {
    float constantMin = 0.f;
    float constantMax = 0.f;
    MinMaxCurve() = default;
    MinMaxCurve(float constant) : constantMin(constant), constantMax(constant) {}
    MinMaxCurve(float min, float max) : constantMin(min), constantMax(max) {}
    float constant() const { return constantMax; }
    bool IsConstant() const { return constantMin == constantMax; }
    float Evaluate(float random01) const { return Mathf::Lerp(constantMin, constantMax, random01); }
    // Authored as {"constant": v} or {"min": a, "max": b}.
    void Reflect(Fields& f);
};

// A colour that is either fixed or drawn between two colours.
struct MinMaxGradient {
    Color colorMin = Color::White();
    Color colorMax = Color::White();
    MinMaxGradient() = default;
    MinMaxGradient(const Color& c) : colorMin(c), colorMax(c) {}
    MinMaxGradient(const Color& a, const Color& b) : colorMin(a), colorMax(b) {}
    const Color& color() const { return colorMax; }
    Color Evaluate(float random01) const { return Color::Lerp(colorMin, colorMax, random01); }
    // Authored as {"color": c} or {"min": a, "max": b}.
    void Reflect(Fields& f);
};

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 1, Cone = 4, Box = 5 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

template <>
struct EnumNames<ParticleSystemSimulationSpace> {
    static const EnumTable& Get();
};
template <>
struct EnumNames<ParticleSystemShapeType> {
    static const EnumTable& Get();
};

struct Particle {
    Vector3 position{0, 0, 0};  // in the system's simulation space
    Vector3 velocity{0, 0, 0};
    Color startColor = Color::White();
    float startSize = 1.f;
    float startLifetime = 1.f;
    float remainingLifetime = 1.f;  // a particle at or below 0 is removed at the next step
    uint32_t randomSeed = 0;
    float age() const { return startLifetime - remainingLifetime; }
};

class ParticleSystem : public Behaviour {
    ENGINE_COMPONENT(ParticleSystem)
public:
    struct MainModule {
        float duration = 5.f;
        bool loop = true;
        MinMaxCurve startDelay{0.f};
        MinMaxCurve startLifetime{5.f};
        MinMaxCurve startSpeed{5.f};
        MinMaxCurve startSize{1.f};
        MinMaxGradient startColor{Color::White()};
        float gravityModifier = 0.f;
        int maxParticles = 1000;
        bool playOnAwake = true;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        float simulationSpeed = 1.f;
        bool useUnscaledTime = false;
        void Reflect(Fields& f);
    };
    struct Burst {
        float time = 0.f;
        int count = 30;
        void Reflect(Fields& f);
    };
    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime{10.f};
        std::vector<Burst> bursts;
        void Reflect(Fields& f);
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float angle = 25.f;  // cone half angle, degrees
        float radius = 1.f;
        Vector3 scale{1, 1, 1};  // box size
        void Reflect(Fields& f);
    };
    // Read by physics: which layers particles hit and whether the emitter hears about it.
    struct CollisionModule {
        bool enabled = false;
        bool sendCollisionMessages = false;
        int collidesWith = -1;
        float bounce = 0.f;
        float dampen = 0.f;
        float lifetimeLoss = 0.f;
        void Reflect(Fields& f);
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    CollisionModule collision;
    // 0: a seed is picked for each system in creation order.
    uint32_t randomSeed = 0;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits now, playing or not.
    void Emit(int count);
    // Advances by `seconds` (also when not playing, as the editor's preview does).
    void Simulate(float seconds);

    // Started and not stopped (a non-looping system stays playing until its last particle dies).
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }

    std::vector<Particle>& particles() { return particles_; }
    const std::vector<Particle>& particles() const { return particles_; }
    Vector3 ToWorld(const Particle& p) const;
    // The emitter's own frame step; the simulation system calls it.
    void Step(float deltaTime);

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    template <typename F>
    void ForSelfAndChildren(bool withChildren, F&& f);
    float Random01();
    void EmitOne();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    float time_ = 0.f;
    float delayLeft_ = 0.f;
    float emitAccumulator_ = 0.f;
    uint32_t rng_ = 0;
};

// Advances every enabled particle system once a frame, after LateUpdate.
class ParticleSimulation : public WorldSystem {
public:
    void OnPhase(Phase phase) override;
    void Add(ParticleSystem* ps);
    void Remove(ParticleSystem* ps);
    // The live, enabled systems.
    std::vector<ParticleSystem*> systems() const;

private:
    std::vector<Ref<ParticleSystem>> systems_;
};

}  // namespace engine
