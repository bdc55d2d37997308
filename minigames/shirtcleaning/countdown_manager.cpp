/*
 * Registers the countdown view as a component; CountdownViewBase supplies its behaviour.
 */
#include "minigames/shirtcleaning/countdown_manager.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(CountdownManager);

}  // namespace GameMechBehaviours::MiniGames
