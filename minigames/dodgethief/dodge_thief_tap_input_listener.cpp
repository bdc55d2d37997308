/*
 * Passes a pointer press on to the OnTouch subscribers, ignoring where it landed; without
 * subscribers, nothing follows.
 */
#include "minigames/dodgethief/dodge_thief_tap_input_listener.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

ENGINE_REGISTER_COMPONENT(DodgeThiefTapInputListener);

void DodgeThiefTapInputListener::OnPointerDown(engine::PointerEventData&) {
    OnTouch.Raise();
}

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
