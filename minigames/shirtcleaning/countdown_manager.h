#pragma once
// ShirtCleaning's countdown view: the bar and the seconds, nothing more.
#include "minigames/common/countdown_view_base.h"

namespace GameMechBehaviours::MiniGames {

class CountdownManager : public CountdownViewBase {
    ENGINE_COMPONENT(CountdownManager)
};

}  // namespace GameMechBehaviours::MiniGames
