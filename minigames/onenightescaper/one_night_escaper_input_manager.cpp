/*
 * Registers the input component; its behaviour is all in the header.
 */
#include "minigames/onenightescaper/one_night_escaper_input_manager.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(OneNightEscaperInputManager);

}  // namespace GameMechBehaviours::MiniGames
