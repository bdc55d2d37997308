/*
 * Simulates the chain with Verlet integration: a particle's velocity is never stored but read as
 * the difference between pos_ and prev_. A step lays the rope out if needed, lets Hold pin the
 * held particles by giving them zero inverse mass, moves the free ones, relaxes the segments and
 * finally clamps distances to the pinned particles. pos_, prev_ and invMass_ share one index and
 * get their size in LayOut, so layout has to come before everything else in a step. LateUpdate
 * then hands pos_ to the line renderer.
 */
#include "engine/rope/rope.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/line_renderer.h"
#include "engine/rope/rope_particle_attachment.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Rope);

void Rope::Reflect(Fields& f) {
    f.Field("particleCount", particleCount);
    f.Field("length", length);
    f.Field("iterations", iterations);
    f.Field("gravity", gravity);
    f.Field("damping", damping);
    f.Field("fixedStart", fixedStart);
    f.Field("anchor", anchor);
    f.Field("line", line);
}

Transform* Rope::AnchorTransform() const {
    if (auto* a = anchor.get()) return a;
    return transform();
}

// Before the first step there are no particles, so every index gives zero, which is also a valid
// world position.
Vector3 Rope::Position(int index) const {
    if (index < 0 || index >= ParticleCount()) return Vec3::zero;
    return pos_[static_cast<size_t>(index)];
}

// At least two particles are assumed, so the divisor can't be zero. A length of 2 with 21
// particles gives 2 / 20 = 0.1.
float Rope::SegmentLength() const {
    const int n = std::max(particleCount, 2);
    return std::max(length, 0.f) / static_cast<float>(n - 1);
}

float Rope::CurrentLength() const {
    float sum = 0.f;
    for (size_t i = 1; i < pos_.size(); ++i) sum += glm::distance(pos_[i - 1], pos_[i]);
    return sum;
}

// An attachment can arrive twice, from its own OnEnable and from the rope's, so duplicates are
// dropped. Order matters: LayOut aims at the first usable entry, and in Hold a later entry wins a
// shared particle.
void Rope::AddAttachment(RopeParticleAttachment* a) {
    if (!a) return;
    for (auto& r : attachments_)
        if (r.get() == a) return;
    attachments_.emplace_back(a);
}

void Rope::RemoveAttachment(RopeParticleAttachment* a) {
    // Entries whose attachment no longer exists are swept out along the way.
    std::erase_if(attachments_,
                  [a](const Ref<RopeParticleAttachment>& r) { return !r || r.get() == a; });
}

std::vector<RopeParticleAttachment*> Rope::Attachments() const {
    std::vector<RopeParticleAttachment*> out;
    for (auto& r : attachments_)
        if (auto* a = r.get(); a && a->isActiveAndEnabled()) out.push_back(a);
    return out;
}

// Children's attachments that went live before this rope existed join it now.
void Rope::OnEnable() {
    // Comparing rope() leaves out attachments below this object that hold another rope, whether
    // set explicitly or nearer to them.
    for (auto* a : GetComponentsInChildren<RopeParticleAttachment>())
        if (a->isActiveAndEnabled() && a->rope() == this) AddAttachment(a);
}

void Rope::LayOut() {
    const size_t n = static_cast<size_t>(std::max(particleCount, 2));
    const Vector3 start = AnchorTransform()->position();
    Vector3 dir = Vec3::Normalized(gravity);
    for (auto& r : attachments_) {
        auto* a = r.get();
        if (!a || !a->isActiveAndEnabled() || !a->target()) continue;
        const Vector3 to = a->target()->position() - start;
        // A target sitting on the start gives no direction, so the gravity direction stays; later
        // attachments are not tried.
        if (glm::length(to) > 1e-6f) dir = glm::normalize(to);
        break;
    }
    if (dir == Vector3(0)) dir = {0.f, -1.f, 0.f};
    pos_.resize(n);
    const float seg = SegmentLength();
    for (size_t i = 0; i < n; ++i) pos_[i] = start + dir * (seg * static_cast<float>(i));
    // Equal positions in both arrays mean the rope starts at rest.
    prev_ = pos_;
    invMass_.assign(n, 1.f);
    laidOut_ = true;
}

// Puts the held particles where their holders are and gives them no mass.
void Rope::Hold() {
    // Masses are rebuilt each step, so a particle whose holder let go is free again without any
    // further bookkeeping.
    std::fill(invMass_.begin(), invMass_.end(), 1.f);
    const int n = ParticleCount();
    if (fixedStart && n > 0) {
        // Writing both arrays keeps a jump of the anchor from being read as velocity once the
        // particle is released.
        pos_[0] = prev_[0] = AnchorTransform()->position();
        invMass_[0] = 0.f;
    }
    for (auto& r : attachments_) {
        auto* a = r.get();
        if (!a || !a->isActiveAndEnabled() || !a->target()) continue;
        // Resolved against the current count each step, so -1 stays the last particle after
        // particleCount changes.
        const int i = a->ParticleIndex(n);
        if (i < 0) continue;
        const auto k = static_cast<size_t>(i);
        pos_[k] = prev_[k] = a->target()->position();
        invMass_[k] = 0.f;
    }
}

void Rope::Step(float dt) {
    // The minimum of 2 must match LayOut's, or a smaller particleCount would lay the rope out anew
    // each step.
    if (!laidOut_ || ParticleCount() != std::max(particleCount, 2)) LayOut();
    Hold();
    const size_t n = pos_.size();
    const float keep = 1.f - std::clamp(damping, 0.f, 1.f);
    const Vector3 fall = gravity * (dt * dt);
    for (size_t i = 0; i < n; ++i) {
        if (invMass_[i] == 0.f) continue;
        // Must be read before prev_ is overwritten on the next line.
        const Vector3 velocity = (pos_[i] - prev_[i]) * keep;
        prev_[i] = pos_[i];
        pos_[i] += velocity + fall;
    }
    const float rest = SegmentLength();
    pinned_.clear();
    for (size_t i = 0; i < n; ++i)
        if (invMass_[i] == 0.f) pinned_.push_back(i);
    for (int it = 0; it < iterations; ++it) {
        for (size_t i = 0; i + 1 < n; ++i) {
            const float wa = invMass_[i], wb = invMass_[i + 1];
            const float w = wa + wb;
            // Both ends are held: neither may move, and the division below would be by zero.
            if (w == 0.f) continue;
            const Vector3 d = pos_[i + 1] - pos_[i];
            const float len = glm::length(d);
            if (len < 1e-9f) continue;
            // The error is shared by inverse mass. With rest 0.1, len 0.12 and two free ends, each
            // moves 0.01; if one end is held, the other moves the full 0.02.
            const Vector3 fix = d * ((len - rest) / (len * w));
            pos_[i] += fix * wa;
            pos_[i + 1] -= fix * wb;
        }
    }
    // Tethers: no particle lies farther from a held one than the rope between them, which keeps
    // a long chain from stretching under its own weight.
    for (size_t k : pinned_) {
        for (size_t i = 0; i < n; ++i) {
            if (invMass_[i] == 0.f) continue;
            // With segments of 0.1, particle 20 may lie at most 2 from a pinned particle 0. Closer
            // particles are left alone, so slack survives.
            const float most = rest * static_cast<float>(i > k ? i - k : k - i);
            const Vector3 d = pos_[i] - pos_[k];
            const float len = glm::length(d);
            if (len > most) pos_[i] = pos_[k] + d * (most / len);
        }
    }
}

void Rope::FixedUpdate() {
    Step(Time::fixedDeltaTime());
}

void Rope::LateUpdate() {
    if (!laidOut_) return;
    LineRenderer* l = line.get();
    if (!l) l = gameObject()->GetComponent<LineRenderer>();
    if (!l) return;
    l->useWorldSpace = true;
    l->SetPositions(pos_);
}

}  // namespace engine
