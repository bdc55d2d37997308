#pragma once
// The second-chance popup's two class-wide button events, which the minigame base listens to
// while a minigame with a fail screen plays. The popup itself (cards, countdown, analytics) is
// built elsewhere and raises these.
#include "engine/core/event.h"

namespace UI::Popups {

class RewardedOptionPopupUI {
public:
    // Give up (retry mode) or retry for free (skip mode).
    static engine::Event<> NoThanksClicked;
    // Watch the rewarded ad.
    static engine::Event<> WatchRewardedButtonClicked;
};

}  // namespace UI::Popups
