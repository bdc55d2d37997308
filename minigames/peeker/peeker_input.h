#pragma once
// Peeker's touch surface: a peek lasts from the first finger down until the last finger lifts.
#include "engine/content/registry.h"
#include "minigames/common/hold_input.h"

namespace GameMechBehaviours::MiniGames {

class PeekerInput : public HoldInput {
    ENGINE_COMPONENT(PeekerInput)
};

}  // namespace GameMechBehaviours::MiniGames
