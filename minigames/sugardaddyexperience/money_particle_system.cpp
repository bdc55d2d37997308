/*
 * Passes a particle collision on to whichever of the two components the hit object carries; an
 * object with both gets both calls. A hit on anything else still raises the count, while a null
 * object does not.
 */
#include "minigames/sugardaddyexperience/money_particle_system.h"

#include "engine/core/game_object.h"
#include "minigames/sugardaddyexperience/partner_behaviour.h"
#include "minigames/sugardaddyexperience/upgradable_object.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(MoneyParticleSystem);

void MoneyParticleSystem::OnParticleCollision(engine::GameObject* other) {
    if (!other) return;
    ++_hits;
    if (auto* object = other->GetComponent<UpgradableObject>()) object->OnParticleHit();
    if (auto* partner = other->GetComponent<PartnerBehaviour>()) partner->OnParticleHit();
}

}  // namespace GameMechBehaviours::MiniGames
