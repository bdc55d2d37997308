#pragma once
// The full-screen tap catcher of DodgeThief: any press on it raises OnTouch.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/event_system.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

class DodgeThiefTapInputListener : public engine::Script, public engine::IPointerDownHandler {
    ENGINE_COMPONENT(DodgeThiefTapInputListener)
public:
    engine::Event<> OnTouch;

    void OnPointerDown(engine::PointerEventData& eventData) override;
};

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
