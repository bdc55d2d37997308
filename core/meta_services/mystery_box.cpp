/*
 * Names the analytics event for each of the offer's two buttons; nothing in these overrides shows
 * an ad or hands over an item.
 */
#include "core/meta_services/mystery_box.h"

#include "services/analytics/bc_analytics_utility.h"

namespace GameMechBehaviours::MicroGames {

ENGINE_REGISTER_COMPONENT(MysteryBox);

void MysteryBox::HandleRewardedButtonEvent() {
    BC_AnalyticsUtility::SendEvent("UI_Button_Rewarded_GiftBox", true, true);
}

void MysteryBox::HandleNoThanksButtonEvent() {
    BC_AnalyticsUtility::SendEvent("UI_Button_GiftBox_NoThanks", true, true);
}

}  // namespace GameMechBehaviours::MicroGames
