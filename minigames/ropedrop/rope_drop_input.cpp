/*
 * Registers the input component, whose Selected and Released events come from HoldInput.
 */
#include "minigames/ropedrop/rope_drop_input.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(RopeDropInput);

}  // namespace GameMechBehaviours::MiniGames
