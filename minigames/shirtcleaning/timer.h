#pragma once
// ShirtCleaning's countdown timer.
#include "minigames/common/countdown_timer.h"

namespace GameMechBehaviours::MiniGames {

class Timer : public CountdownTimer {
public:
    using CountdownTimer::CountdownTimer;
};

}  // namespace GameMechBehaviours::MiniGames
