/*
 * Sells the offered item for primary money. The gate tests the price it is given, the activation
 * step copies the current minigame's price into _prize and shows it, and a press charges that same
 * _prize before switching to the item and closing. The activation step therefore has to run before
 * a press can charge the right amount.
 */
#include "core/meta_services/sashimi_with_money.h"

#include <string>

#include "core/feedback/vibration_manager.h"
#include "core/game/game_data_manager.h"
#include "core/levels/mini_game_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "engine/ui/text.h"
#include "services/ads/bc_ad_utility.h"
#include "services/analytics/bc_analytics_utility.h"

namespace GameMechBehaviours::MicroGames {

ENGINE_REGISTER_COMPONENT(SashimiWithMoney);

void SashimiWithMoney::Reflect(engine::Fields& f) {
    Sashimi::Reflect(f);
    f.Field("_moneyText", _moneyText);
    f.Field("_prize", _prize);
}

bool SashimiWithMoney::CheckMicroGameCanBeOpened(bool hasRewardedObjects, MiniGameTypes miniType,
                                                 bool frontMicroGame, bool is2D, bool is3D,
                                                 int prize, bool restarted) {
    if (!Sashimi::CheckMicroGameCanBeOpened(hasRewardedObjects, miniType, frontMicroGame, is2D,
                                            is3D, prize, restarted))
        return false;
    // A price of 0 means there is nothing to sell, so the offer stays shut however much money the
    // player has.
    return prize != 0 && Managers::GameDataManager::DoesPlayerHaveXPrimaryMoney(prize);
}

void SashimiWithMoney::OnJustBeforeMicroGameActivated() {
    Sashimi::OnJustBeforeMicroGameActivated();
    // With no current minigame, _prize keeps the value it had, and that value is shown and
    // charged.
    if (auto* miniGame = Managers::MiniGameSystemManager::CurrentMiniGameManager())
        _prize = miniGame->ObjectPrizeForSashimiWithMoney;
    if (auto* text = _moneyText.get()) text->set_text(std::to_string(_prize));
}

void SashimiWithMoney::OnRewardedPressed() {
    // Sent ahead of the money check, so presses that the player cannot pay for are counted too.
    HandleRewardedButtonEvent();
    // The gate checked the money at opening; this is for money spent since.
    if (!Managers::GameDataManager::DoesPlayerHaveXPrimaryMoney(_prize)) return;
    // Comes before the charge, so that a second press does not pay again while the offer closes.
    SetButtonsDeactive();
    // The purchase does not depend on this ad: no result is read, and the steps below follow in
    // any case.
    BC_AdUtility::ShowInterstitialAd("");
    Managers::VibrationManager::Vibrate(HapticKind::SoftImpact);
    Managers::GameDataManager::OnSpendMoney(_prize);
    SwitchToOfferedItem();
    HandleMicroGameClosing(true);
}

void SashimiWithMoney::HandleRewardedButtonEvent() {
    BC_AnalyticsUtility::SendEvent("UI_Button_Item_Buy", true, true);
}

void SashimiWithMoney::HandleNoThanksButtonEvent() {
    BC_AnalyticsUtility::SendEvent("UI_Button_Item_NoThanks", true, true);
}

}  // namespace GameMechBehaviours::MicroGames
