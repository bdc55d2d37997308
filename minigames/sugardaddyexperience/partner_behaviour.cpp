/*
 * Drives the partner's animator behind a one-way flag: GetSad sets IsSad even without an animator,
 * and later hits then return early. IsSad is also a content field, so a partner can start out sad.
 */
#include "minigames/sugardaddyexperience/partner_behaviour.h"

#include "engine/content/reflect.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(PartnerBehaviour);

void PartnerBehaviour::Reflect(engine::Fields& f) {
    f.Field("_animator", _animator);
    f.Field("IsSad", IsSad);
}

void PartnerBehaviour::OnParticleHit() {
    if (IsSad) return;
    if (engine::Animator* a = _animator.get()) a->SetTrigger(kHit);
}

void PartnerBehaviour::GetSad() {
    IsSad = true;
    if (engine::Animator* a = _animator.get()) a->SetTrigger(kSad);
}

}  // namespace GameMechBehaviours::MiniGames
