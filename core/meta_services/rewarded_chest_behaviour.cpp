/*
 * Takes a tap on the chest through a rewarded ad and back. OnClicked blocks further taps,
 * subscribes to the ad result and asks for the ad; OnRewardedAdWatched then either sets the amount
 * and opens the chest or lets the player tap again. The subscription serves one result at most: it
 * ends when that result arrives, or earlier on reset, disable or destroy.
 */
#include "core/meta_services/rewarded_chest_behaviour.h"

#include "core/game/game_config.h"
#include "core/game/game_manager.h"
#include "core/ui/overlays/feedback_ui.h"
#include "core/ui/ui_manager.h"
#include "core/util/random.h"
#include "services/ads/bc_ad_utility.h"
#include "services/analytics/bc_analytics_utility.h"

ENGINE_REGISTER_COMPONENT(RewardedChestBehaviour);

void RewardedChestBehaviour::Reflect(engine::Fields& f) {
    BaseChestBehaviour::Reflect(f);
    f.Field("_isPrimaryScore", _isPrimaryScore);
}

void RewardedChestBehaviour::OnClicked() {
    if (_clickBlock) return;
    _clickBlock = true;
    BC_AnalyticsUtility::SendEventWithParameters(kClickEvent, AnalyticParameters{}, true, true);
    if (!BC_AdUtility::HasRewardedVideo()) {
        if (GameManager::Initialized())
            if (auto* ui = GameManager::UIManager())
                if (auto* feedback =
                        ui->GetOverlayUI<UI::Overlays::FeedbackUI>(OverlayTypes::FeedBackOverlay))
                    feedback->ShowFeedBackText("No video available!");
        _clickBlock = false;
        return;
    }
    // Subscribed before the ad is asked for, so that even a result raised during that call is
    // heard. The flag keeps the handler from being added twice.
    if (!_adHandlerSubscribed) {
        _adHandlerSubscribed = true;
        BC_AdUtility::OnRewardedAdWatched.Add(this, &RewardedChestBehaviour::OnRewardedAdWatched);
    }
    BC_AdUtility::ShowRewardedAd(kPlacement);
}

void RewardedChestBehaviour::OnRewardedAdWatched(const std::string&, const std::string& from,
                                                 AdResult result) {
    // The event also reports other placements, whose results must neither open this chest nor end
    // its wait.
    if (from != kPlacement) return;
    DropAdHandler();
    if (result != AdResult::REWARD) {
        _clickBlock = false;
        return;
    }
    // The integer range leaves out its upper end, so the 1 makes the maximum reachable: limits of
    // 100 and 200 give Range(100, 201), which draws 100 to 200.
    SetMoneyAmount(Utilities::Random::Range(GameConfig::MegaChestMinScore(),
                                            GameConfig::MegaChestMaxScore() + 1));
    PlayOpenAnimation();
}

void RewardedChestBehaviour::ResetChest() {
    // A result that never came must not open the chest in a later visit.
    DropAdHandler();
    _clickBlock = false;
}

void RewardedChestBehaviour::OnDisable() {
    DropAdHandler();
}

void RewardedChestBehaviour::OnDestroy() {
    DropAdHandler();
    BaseChestBehaviour::OnDestroy();
}

void RewardedChestBehaviour::DropAdHandler() {
    // Makes repeated calls harmless, as when OnDisable is followed by OnDestroy.
    if (!_adHandlerSubscribed) return;
    _adHandlerSubscribed = false;
    BC_AdUtility::OnRewardedAdWatched.Remove(this, &RewardedChestBehaviour::OnRewardedAdWatched);
}
