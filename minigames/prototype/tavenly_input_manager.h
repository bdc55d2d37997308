#pragma once
// The prototype's d-pad: HandleDates' floating d-pad under the prototype's own content name.
#include "minigames/handledates/handle_dates_input_manager.h"

namespace GameMechBehaviours::MiniGames::Tavenly {

class TavenlyInputManager : public HandleDatesInputManager {
    ENGINE_COMPONENT_NAMED(TavenlyInputManager, "Tavenly.TavenlyInputManager")
};

}  // namespace GameMechBehaviours::MiniGames::Tavenly
