#include "core/ui/floating3d_rewarded_money_bubble_ui_element.h"

#include "engine/core/statics.h"

namespace UI::Overlays {

ENGINE_REGISTER_COMPONENT(Floating3DRewardedMoneyBubbleUIElement);

engine::Event<int, bool, const FeedbackList&>
    Floating3DRewardedMoneyBubbleUIElement::RewardedWatched;

ENGINE_STATIC_RESET([] { Floating3DRewardedMoneyBubbleUIElement::RewardedWatched.Clear(); });

}  // namespace UI::Overlays
