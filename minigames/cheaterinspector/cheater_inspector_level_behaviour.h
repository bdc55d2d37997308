#pragma once
// Marks the root of an authored environment; the environment's own targets carry what it does.
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace GameMechBehaviours::MiniGames {

class CheaterInspector_LevelBehaviour : public engine::Script {
    ENGINE_COMPONENT(CheaterInspector_LevelBehaviour)
public:
    void Reflect(engine::Fields&) override {}
};

}  // namespace GameMechBehaviours::MiniGames
