/*
 * Registers the picture's zone; flashing and scoring come unchanged from its base.
 */
#include "minigames/dartmyex/picture_trigger_handler.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(PictureTriggerHandler);

}  // namespace GameMechBehaviours::MiniGames
