/*
 * Registers the component; its behaviour is all inline in the header.
 */
#include "minigames/houserobbery/house_robbery_collectible_collider.h"

namespace GameMechBehaviours::MiniGames::HouseRobbery {

ENGINE_REGISTER_COMPONENT(HouseRobberyCollectibleCollider);

}  // namespace GameMechBehaviours::MiniGames::HouseRobbery
