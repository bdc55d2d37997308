/*
 * Registers the animation event relay with the engine; its behaviour is inline in the header.
 */
#include "minigames/hospitalescape/animator_event_trigger_controller.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(AnimatorEventTriggerController);

}  // namespace GameMechBehaviours::MiniGames
