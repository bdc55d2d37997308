/*
 * Registers the component; its behaviour is inherited from HoldInput.
 */
#include "minigames/peeker/peeker_input.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(PeekerInput);

}  // namespace GameMechBehaviours::MiniGames
