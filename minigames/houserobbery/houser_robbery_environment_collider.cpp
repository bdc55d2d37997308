/*
 * Registers the scenery's tap component with the engine under its class name.
 */
#include "minigames/houserobbery/houser_robbery_environment_collider.h"

namespace MiniGames::HideTheEvidence_Minigame::HideTheEvidence_Scripts {

ENGINE_REGISTER_COMPONENT(HouserRobberyEnvironmentCollider);

}  // namespace MiniGames::HideTheEvidence_Minigame::HideTheEvidence_Scripts
