/*
 * Gives this offer its own analytics event names, one for accepting and one for declining, and
 * changes nothing else in the base behaviour.
 */
#include "core/meta_services/sashimi.h"

#include "services/analytics/bc_analytics_utility.h"

namespace GameMechBehaviours::MicroGames {

ENGINE_REGISTER_COMPONENT(Sashimi);

void Sashimi::HandleRewardedButtonEvent() {
    BC_AnalyticsUtility::SendEvent("UI_Button_Rewarded_ItemPop", true, true);
}

void Sashimi::HandleNoThanksButtonEvent() {
    BC_AnalyticsUtility::SendEvent("UI_Button_ItemPop_NoThanks", true, true);
}

}  // namespace GameMechBehaviours::MicroGames
