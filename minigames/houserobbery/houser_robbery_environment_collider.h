#pragma once
// Scenery of a HouseRobbery room that answers a tap (the player missed what to steal).
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/event_system.h"

namespace MiniGames::HideTheEvidence_Minigame::HideTheEvidence_Scripts {

class HouserRobberyEnvironmentCollider : public engine::Script, public engine::IPointerDownHandler {
    ENGINE_COMPONENT(HouserRobberyEnvironmentCollider)
public:
    engine::Event<> OnEnvironmentClick;

    void OnPointerDown(engine::PointerEventData&) override { OnEnvironmentClick.Raise(); }
};

}  // namespace MiniGames::HideTheEvidence_Minigame::HideTheEvidence_Scripts
