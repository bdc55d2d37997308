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

void RopeParticleAttachment::set_rope(Rope* rope) {
    if (rope_.get() == rope) return;
    if (auto* old = rope_.get()) old->RemoveAttachment(this);
    rope_ = Ref<Rope>(rope);
    if (rope && isActiveAndEnabled()) rope->AddAttachment(this);
}

int RopeParticleAttachment::ParticleIndex(int count) const {
    const int i = particle < 0 ? count + particle : particle;
    return i >= 0 && i < count ? i : -1;
}

void RopeParticleAttachment::OnEnable() {
    if (auto* r = rope_.get()) r->AddAttachment(this);
}

void RopeParticleAttachment::OnDisable() {
    if (auto* r = rope_.get()) r->RemoveAttachment(this);
}

}  // namespace engine
