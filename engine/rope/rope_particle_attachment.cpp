/*
 * Registers the attachment with a rope on enable and withdraws it on disable; the rope then reads
 * the target and particle index itself at each step. joined_ remembers which rope was told, so
 * leaving still reaches it after rope_ or the hierarchy has changed.
 */
#include "engine/rope/rope_particle_attachment.h"

#include "engine/core/transform.h"
#include "engine/rope/rope.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RopeParticleAttachment);

void RopeParticleAttachment::Reflect(Fields& f) {
    f.Field("rope", rope_);
    f.Field("target", target_);
    f.Field("particle", particle);
}

Rope* RopeParticleAttachment::OwnRope() const {
    if (auto* r = rope_.get()) return r;
    return gameObject() ? GetComponentInParent<Rope>(true) : nullptr;
}

Rope* RopeParticleAttachment::rope() const {
    return OwnRope();
}

void RopeParticleAttachment::set_rope(Rope* rope) {
    if (rope_.get() == rope) return;
    // Leaving comes first, or the old rope would go on holding its particle too.
    if (auto* old = joined_.get()) old->RemoveAttachment(this);
    joined_ = Ref<Rope>();
    rope_ = Ref<Rope>(rope);
    if (isActiveAndEnabled()) OnEnable();
}

int RopeParticleAttachment::ParticleIndex(int count) const {
    // With a count of 21, -1 gives 20, while -22 gives -1 and Hold skips it.
    const int i = particle < 0 ? count + particle : particle;
    return i >= 0 && i < count ? i : -1;
}

void RopeParticleAttachment::OnEnable() {
    Rope* r = OwnRope();
    if (!r) return;
    r->AddAttachment(this);
    joined_ = Ref<Rope>(r);
}

void RopeParticleAttachment::OnDisable() {
    if (auto* r = joined_.get()) r->RemoveAttachment(this);
    joined_ = Ref<Rope>();
}

}  // namespace engine
