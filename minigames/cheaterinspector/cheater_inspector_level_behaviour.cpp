/*
 * Registers the environment marker, which adds no behaviour of its own.
 */
#include "minigames/cheaterinspector/cheater_inspector_level_behaviour.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(CheaterInspector_LevelBehaviour);

}  // namespace GameMechBehaviours::MiniGames
