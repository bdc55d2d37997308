/*
 * Gives this minigame its own timer type, with the shared countdown's constructors and behaviour
 * unchanged.
 */
#pragma once
// PhoneGalleryClean's countdown timer.
#include "minigames/common/countdown_timer.h"

namespace GameMechBehaviours::MiniGames {

class PhoneGallery_Timer : public CountdownTimer {
public:
    using CountdownTimer::CountdownTimer;
};

}  // namespace GameMechBehaviours::MiniGames
