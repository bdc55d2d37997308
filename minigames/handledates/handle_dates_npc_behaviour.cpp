/*
 * Hands an extra's animator, starting style and idle clips to the shared crowd code when the level
 * calls Initialize; the object's name goes along in a label that tells the extras apart.
 */
#include "minigames/handledates/handle_dates_npc_behaviour.h"

#include "engine/content/reflect.h"
#include "engine/core/game_object.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(HandleDatesNPCBehaviour);

void HandleDatesNPCBehaviour::Reflect(engine::Fields& f) {
    f.Field("StartingStyle", StartingStyle);
    f.Field("IdleAnims", IdleAnims);
    f.Field("_animator", _animator);
}

void HandleDatesNPCBehaviour::Initialize() {
    CrowdMember::Start(_animator.get(), StartingStyle, IdleAnims,
                       "HandleDatesNPCBehaviour " + gameObject()->name());
}

}  // namespace GameMechBehaviours::MiniGames
