/*
 * Registers MysteryBox as an engine component and adds no behaviour here.
 */
#include "meta/microgames/mystery_box.h"

namespace GameMechBehaviours::MicroGames {

ENGINE_REGISTER_COMPONENT(MysteryBox);

}  // namespace GameMechBehaviours::MicroGames
