#include "minigames/shirtcleaning/timer_behaviour.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(TimerBehaviour);

void TimerBehaviour::RegisterOperations(engine::Operations<TimerBehaviour>& ops) {
    // The operations table wants members of this class itself.
    ops.Add("Set", static_cast<void (TimerBehaviour::*)(bool)>(&TimerBehaviour::Set));
    ops.Add("DestroyTimer", static_cast<void (TimerBehaviour::*)()>(&TimerBehaviour::DestroyTimer));
}

}  // namespace GameMechBehaviours::MiniGames
