#pragma once
// Marks a path node: a trigger tagged "Target" on the stage's floor that the pen collects.
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace GameMechBehaviours::MiniGames {

class HospitalEscapePathNodeBehaviour : public engine::Behaviour {
    ENGINE_COMPONENT(HospitalEscapePathNodeBehaviour)
};

}  // namespace GameMechBehaviours::MiniGames
