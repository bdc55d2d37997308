/*
 * Registers Sashimi as an engine component and adds no behaviour here.
 */
#include "meta/microgames/sashimi.h"

namespace GameMechBehaviours::MicroGames {

ENGINE_REGISTER_COMPONENT(Sashimi);

}  // namespace GameMechBehaviours::MicroGames
