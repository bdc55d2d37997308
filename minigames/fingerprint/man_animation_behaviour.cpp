/*
 * Registers the component with the engine; its behaviour is in the header.
 */
#include "minigames/fingerprint/man_animation_behaviour.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(ManAnimationBehaviour);

}  // namespace GameMechBehaviours::MiniGames
