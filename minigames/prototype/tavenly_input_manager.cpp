/*
 * Registers the prototype's d-pad, which adds no behaviour to HandleDatesInputManager.
 */
#include "minigames/prototype/tavenly_input_manager.h"

namespace GameMechBehaviours::MiniGames::Tavenly {

ENGINE_REGISTER_COMPONENT(TavenlyInputManager);

}  // namespace GameMechBehaviours::MiniGames::Tavenly
