#pragma once
// On the man of Fingerprint: his animation reports the moment the game starts.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace GameMechBehaviours::MiniGames {

class ManAnimationBehaviour : public engine::Script {
    ENGINE_COMPONENT(ManAnimationBehaviour)
public:
    engine::Event<> GameStarted;

    void OnGameStarted() {
        if (GameStarted.Count() > 0) GameStarted.Raise();
    }

    static void RegisterOperations(engine::Operations<ManAnimationBehaviour>& ops) {
        ops.Add("OnGameStarted", &ManAnimationBehaviour::OnGameStarted);
    }
};

}  // namespace GameMechBehaviours::MiniGames
