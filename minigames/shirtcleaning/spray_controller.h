#pragma once
// Marks the spray tool's object; it has no state or behaviour of its own.
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace GameMechBehaviours::MiniGames {

class SprayController : public engine::Script {
    ENGINE_COMPONENT(SprayController)
};

}  // namespace GameMechBehaviours::MiniGames
