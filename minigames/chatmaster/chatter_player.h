#pragma once
// The player's figure and the marker of the girl's: whether she looks at his phone. The chat
// itself never reads it.
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace MiniGames::ChatMaster {

class DateGirlBehaviour : public engine::Behaviour {
    ENGINE_COMPONENT(DateGirlBehaviour)
};

class ChatterPlayer : public engine::Script {
    ENGINE_COMPONENT(ChatterPlayer)
public:
    bool IsSheLooking = false;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};

}  // namespace MiniGames::ChatMaster
