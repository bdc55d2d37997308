/*
 * Shows the level's money multiplied and pays it out when the rewarded ad is watched to its
 * reward. OnBeforeOpen subscribes, then OnAfterOpen works out the amount and allows clicks.
 * Declining, or the result of this popup's ad, leads to End, which starts the closing animation;
 * that animation's event then asks the interface manager to close the popup.
 */
#include "core/ui/popups/x3_collect_popup_ui.h"

#include "core/game/game_data_manager.h"
#include "core/game/game_manager.h"
#include "core/ui/overlays/feedback_ui.h"
#include "core/ui/popups/rewarded_option_popup_variant_ui.h"
#include "core/ui/ui_manager.h"
#include "core/util/anim_event_trigger_detector.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "services/ads/bc_ad_utility.h"

namespace UI::Popups {

ENGINE_REGISTER_COMPONENT(x3CollectPopupUI);

engine::Event<> x3CollectPopupUI::ClosingX3Screen;
// The event belongs to the class, so its listeners outlast any one popup until this reset clears
// them.
ENGINE_STATIC_RESET([] { x3CollectPopupUI::ClosingX3Screen.Clear(); });

void x3CollectPopupUI::Reflect(engine::Fields& f) {
    PopupUI::Reflect(f);
    f.Field("_x3Button", _x3Button);
    f.Field("_noThanksButton", _noThanksButton);
    f.Field("_levelEndAnimator", _levelEndAnimator);
    f.Field("_moneyText", _moneyText);
    f.Field("_eventTriggerDetector", _eventTriggerDetector);
}

x3CollectPopupUI::~x3CollectPopupUI() {
    // Covers destruction without a close, where OnBeforeClose does not run.
    BC_AdUtility::OnRewardedAdWatched.RemoveOwner(this);
}

void x3CollectPopupUI::OnBeforeOpen(const std::any&) {
    // Added on every opening and never removed: the click guard keeps the extra calls idle.
    if (auto* b = _x3Button.get()) b->onClick.AddListener([this] { OnX3ButtonClicked(); });
    if (auto* b = _noThanksButton.get())
        b->onClick.AddListener([this] { OnNoThanksButtonClicked(); });
    if (auto* relay = _eventTriggerDetector.get())
        relay->AnimEventOccured.Add(this, &x3CollectPopupUI::OnAnimEventOccured);
    BC_AdUtility::OnRewardedAdWatched.Add(this, &x3CollectPopupUI::OnRewardedAdWatched);
}

void x3CollectPopupUI::OnAfterOpen(const std::any& parameters) {
    // The pointer form of any_cast gives null for an empty or different value instead of throwing.
    const auto* p = std::any_cast<Parameters>(&parameters);
    if (!p) {
        engine::Log::Error("x3CollectPopupUI: opened without its parameters");
        // Zero keeps an amount from an earlier opening from being paid again.
        _x3Money = 0;
    } else {
        if (p->levelWon && GameManager::Initialized())
            if (auto* ui = GameManager::UIManager())
                ui->ShowTransition(TransitionParticleTypes::PrimarySetParticles);
        // A level that earned 40 shows and pays 120.
        _x3Money = p->levelMoney * kMultiplier;
    }
    if (auto* text = _moneyText.get()) text->set_text(std::to_string(_x3Money));
    // End leaves the flag false, so each opening has to set it again.
    _clickEnabled = true;
}

void x3CollectPopupUI::OnBeforeClose() {
    BC_AdUtility::OnRewardedAdWatched.Remove(this, &x3CollectPopupUI::OnRewardedAdWatched);
}

void x3CollectPopupUI::OnX3ButtonClicked() {
    if (!_clickEnabled) return;
    // Stays false while the ad runs; without a video it is set back below so the player can choose
    // again.
    _clickEnabled = false;
    if (BC_AdUtility::HasRewardedVideo()) {
        BC_AdUtility::ShowRewardedAd(kPlacement);
        return;
    }
    if (GameManager::Initialized())
        if (auto* ui = GameManager::UIManager())
            if (auto* feedback = ui->GetOverlayUI<Overlays::FeedbackUI>(OverlayTypes::FeedBackOverlay))
                feedback->ShowFeedBackText(RewardedOptionPopupVariantUI::kNoVideoMessage);
    _clickEnabled = true;
}

void x3CollectPopupUI::OnNoThanksButtonClicked() {
    if (!_clickEnabled) return;
    End();
}

void x3CollectPopupUI::OnRewardedAdWatched(const std::string&, const std::string& from,
                                           AdResult result) {
    // Other popups' ads raise the same event, so only this placement counts.
    if (from != kPlacement) return;
    // Any other result pays nothing, but the popup still ends.
    if (result == AdResult::REWARD && Managers::GameDataManager::HasInstance())
        Managers::GameDataManager::OnBonusGameScored(_x3Money);
    End();
}

void x3CollectPopupUI::End() {
    _clickEnabled = false;
    if (auto* animator = _levelEndAnimator.get()) animator->SetTrigger("End");
    // Raised as the animation is triggered, before the popup itself has closed.
    ClosingX3Screen.Raise();
}

void x3CollectPopupUI::OnAnimEventOccured(const std::string& key) {
    // This key is what finally closes the popup; other animation events pass by.
    if (key == "ClosingFinished" && GameManager::Initialized())
        if (auto* ui = GameManager::UIManager()) ui->CloseCurrentPopup();
}

}  // namespace UI::Popups
