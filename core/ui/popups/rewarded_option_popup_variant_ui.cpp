/*
 * Turns button presses and animation keys into the card's two events. The buttons stay locked
 * until "OnEnableFinished". No-thanks, pressed or reached by "CountdownEnded", starts the closing
 * animation and is reported when "Disabled" arrives, whereas a retry with a video at hand is
 * reported at once. The analytics calls are virtual, so the skip card can send other names through
 * the same flow.
 */
#include "core/ui/popups/rewarded_option_popup_variant_ui.h"

#include "core/game/game_config.h"
#include "core/game/game_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/ui/overlays/feedback_ui.h"
#include "core/ui/ui_manager.h"
#include "core/util/anim_event_trigger_detector.h"
#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "services/ads/bc_ad_utility.h"
#include "services/analytics/bc_analytics_utility.h"

namespace UI::Popups {

ENGINE_REGISTER_COMPONENT(RewardedOptionPopupVariantUI);
ENGINE_REGISTER_COMPONENT(RewardedOptionSkipUI);

void RewardedOptionPopupVariantUI::RegisterOperations(
    engine::Operations<RewardedOptionPopupVariantUI>& ops) {
    ops.Add("OnRetryButtonClicked", &RewardedOptionPopupVariantUI::OnRetryButtonClicked);
    ops.Add("OnNoThanksClicked", &RewardedOptionPopupVariantUI::OnNoThanksClicked);
}

void RewardedOptionPopupVariantUI::Reflect(engine::Fields& f) {
    f.Field("_animator", _animator);
    f.Field("_retryButton", _retryButton);
    f.Field("_noThanksButton", _noThanksButton);
    f.Field("_animEventTriggerDetector", _animEventTriggerDetector);
}

engine::Button* RewardedOptionPopupVariantUI::RetryButton() const { return _retryButton.get(); }
engine::Button* RewardedOptionPopupVariantUI::NoThanksButton() const {
    return _noThanksButton.get();
}

void RewardedOptionPopupVariantUI::Awake() {
    if (auto* b = _retryButton.get())
        b->onClick.AddListener(this, &RewardedOptionPopupVariantUI::OnRetryButtonClicked);
    if (auto* b = _noThanksButton.get())
        b->onClick.AddListener(this, &RewardedOptionPopupVariantUI::OnNoThanksClicked);
    if (auto* relay = _animEventTriggerDetector.get())
        relay->AnimEventOccured.Add(this, &RewardedOptionPopupVariantUI::OnAnimEventOccured);
    // Touches wait for the end of the opening animation.
    SetButtons(false);
    // The configuration picks between two opening animations; both have to end up sending
    // "OnEnableFinished", or the buttons stay locked.
    if (auto* animator = _animator.get())
        animator->SetTrigger(GameConfig::UseDelayForFail() ? "WithDelay" : "WithoutDelay");
}

// Each enabling allows one more analytics event for the retry button.
void RewardedOptionPopupVariantUI::OnEnable() { _retryButtonClicked = false; }

// The relay holds a handler bound to this card, so it is taken off before the card goes.
RewardedOptionPopupVariantUI::~RewardedOptionPopupVariantUI() {
    if (auto* relay = _animEventTriggerDetector.get()) relay->AnimEventOccured.RemoveOwner(this);
}

void RewardedOptionPopupVariantUI::SetButtons(bool interactable) {
    if (auto* b = _retryButton.get()) b->set_interactable(interactable);
    if (auto* b = _noThanksButton.get()) b->set_interactable(interactable);
}

// "Disabled" raises the no-thanks event, which is why the popup hears of that choice after the
// closing animation and not on the press.
void RewardedOptionPopupVariantUI::OnAnimEventOccured(const std::string& key) {
    if (key == "CountdownEnded") OnNoThanksClicked();
    if (key == "OnEnableFinished") SetButtons(true);
    if (key == "Disabled") NoThanksButtonClicked.Raise();
}

void RewardedOptionPopupVariantUI::OnNoThanksClicked() {
    // Locked at once, so neither button can be pressed while the closing animation plays.
    SetButtons(false);
    SendNoThanksButtonEvent();
    if (auto* animator = _animator.get()) animator->SetTrigger("Close");
}

void RewardedOptionPopupVariantUI::OnRetryButtonClicked() {
    // Counts the first press alone: three presses without a video show three messages but send one
    // event.
    if (!_retryButtonClicked) {
        _retryButtonClicked = true;
        SendRewButtonEvent();
    }
    if (!BC_AdUtility::HasRewardedVideo()) {
        if (GameManager::Initialized())
            if (auto* ui = GameManager::UIManager())
                if (auto* feedback =
                        ui->GetOverlayUI<Overlays::FeedbackUI>(OverlayTypes::FeedBackOverlay))
                    feedback->ShowFeedBackText(kNoVideoMessage);
        // Leaves the buttons and the animation as they are, so the player can try again or
        // decline.
        return;
    }
    if (auto* b = _noThanksButton.get()) b->set_interactable(false);
    if (auto* animator = _animator.get()) animator->SetTrigger("Close");
    // Does not wait for "Disabled". The popup unsubscribes as it closes, so a no-thanks event
    // raised later by the closing animation no longer reaches it.
    RetryButtonClicked.Raise();
}

void RewardedOptionPopupVariantUI::SendButtonEvent(const std::string& name) {
    // Stays 0 when there is no game manager or minigame host to ask, and the event is sent all the
    // same.
    float seconds = 0.f;
    if (GameManager::Initialized())
        if (auto* host = GameManager::MiniGameSystemManager())
            seconds = host->GetGameplayTime(true, false);
    BC_AnalyticsUtility::SendEventWithParameters(
        name, AnalyticParameters{{"m_LevelDuration", seconds}}, true, true);
}

void RewardedOptionPopupVariantUI::SendRewButtonEvent() {
    SendButtonEvent("UI_Button_SecondChance");
}
void RewardedOptionPopupVariantUI::SendNoThanksButtonEvent() {
    SendButtonEvent("UI_Button_SecondC_NoThanks");
}

// The roles shift on this card: the rewarded button skips the level and the no-thanks button
// retries it, and the names follow that.
void RewardedOptionSkipUI::SendRewButtonEvent() { SendButtonEvent("UI_Button_FailScreen_Skip"); }
void RewardedOptionSkipUI::SendNoThanksButtonEvent() {
    SendButtonEvent("UI_Button_FailScreen_Retry");
}

}  // namespace UI::Popups
