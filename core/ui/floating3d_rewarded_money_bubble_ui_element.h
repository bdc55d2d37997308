#pragma once
// A rewarded money bubble. Saved progress books what RewardedWatched pays; the bubble itself
// (floating, tapping, its ad) belongs to the meta game's overlays.
#include "core/levels/feedback_type.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace UI::Overlays {

class Floating3DRewardedMoneyBubbleUIElement : public engine::Script {
    ENGINE_COMPONENT(Floating3DRewardedMoneyBubbleUIElement)
public:
    // (amount, secondary money, feedback)
    static engine::Event<int, bool, const FeedbackList&> RewardedWatched;
};

}  // namespace UI::Overlays
