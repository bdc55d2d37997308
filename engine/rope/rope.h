#pragma once
// A rope: a chain of Verlet particles, stepped with physics (every fixed step, on game time) and
// drawn through a line renderer.
//
// Rules it keeps:
// - Particle 0 is held at the anchor (the rope's own transform when none is set) while
//   `fixedStart` is on; every enabled RopeParticleAttachment holds its particle at its target.
//   Attachments on the rope's own object or its children need no rope set: they hold this one.
//   A held particle never moves by the simulation; the rest fall with gravity and are pulled
//   back to the rest length between neighbours, `iterations` passes a step.
// - A target can be re-set at any time: the held particle jumps to it at the next step and the
//   rope follows over the steps after.
// - The first step lays the rope out straight from the anchor towards the first attachment's
//   target (or along gravity), each segment at its rest length.
// - The line renderer (its own when none is set) gets one point a particle, in world space,
//   in LateUpdate.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class LineRenderer;
class RopeParticleAttachment;

class Rope : public Behaviour {
    ENGINE_COMPONENT(Rope)
public:
    Rope() { receivesUpdates_ = true; }

    int particleCount = 16;
    float length = 2.f;  // rest length, end to end
    int iterations = 20;
    Vector3 gravity{0.f, -9.81f, 0.f};
    float damping = 0.02f;  // share of the velocity lost each step
    bool fixedStart = true;
    Ref<Transform> anchor;
    Ref<LineRenderer> line;

    // One simulation step of `dt` seconds.
    void Step(float dt);
    // Lays the rope out again at the next step.
    void ResetShape() { laidOut_ = false; }

    int ParticleCount() const { return static_cast<int>(pos_.size()); }
    const std::vector<Vector3>& positions() const { return pos_; }
    Vector3 Position(int index) const;
    float SegmentLength() const;
    // The length of the chain as it lies now.
    float CurrentLength() const;

    // Attachments report themselves while enabled.
    void AddAttachment(RopeParticleAttachment* a);
    void RemoveAttachment(RopeParticleAttachment* a);
    // The attachments holding particles now, in the order they joined.
    std::vector<RopeParticleAttachment*> Attachments() const;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void LayOut();
    void Hold();
    Transform* AnchorTransform() const;

    std::vector<Vector3> pos_;
    std::vector<Vector3> prev_;
    std::vector<float> invMass_;
    std::vector<size_t> pinned_;
    std::vector<Ref<RopeParticleAttachment>> attachments_;
    bool laidOut_ = false;
};

}  // namespace engine
