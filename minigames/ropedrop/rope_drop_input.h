#pragma once
// The hold that drives the climber: the first finger down, and the last finger up.
#include "engine/content/registry.h"
#include "minigames/common/hold_input.h"

namespace GameMechBehaviours::MiniGames {

class RopeDropInput : public HoldInput {
    ENGINE_COMPONENT(RopeDropInput)
};

}  // namespace GameMechBehaviours::MiniGames
