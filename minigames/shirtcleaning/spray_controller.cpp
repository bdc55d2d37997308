/*
 * Registers SprayController with the engine and adds no other code.
 */
#include "minigames/shirtcleaning/spray_controller.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(SprayController);

}  // namespace GameMechBehaviours::MiniGames
