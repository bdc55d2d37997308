/*
 * Registers InputManager as a component; it adds no behaviour here.
 */
#include "minigames/tattooerase/tattoo_erase_input_manager.h"

namespace GameMechBehaviours::MiniGames::TattooErase {

ENGINE_REGISTER_COMPONENT(InputManager);

}  // namespace GameMechBehaviours::MiniGames::TattooErase
