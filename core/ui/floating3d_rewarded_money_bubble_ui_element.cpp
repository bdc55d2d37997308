#include "core/ui/floating3d_rewarded_money_bubble_ui_element.h"

#include "core/game/game_manager.h"
#include "core/ui/overlays/feedback_ui.h"
#include "core/ui/ui_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "services/ads/bc_ad_utility.h"

namespace UI::Overlays {

ENGINE_REGISTER_COMPONENT(Floating3DRewardedMoneyBubbleUIElement);

engine::Event<int, bool, const FeedbackList&>
    Floating3DRewardedMoneyBubbleUIElement::RewardedWatched;

ENGINE_STATIC_RESET([] { Floating3DRewardedMoneyBubbleUIElement::RewardedWatched.Clear(); });

OverlayTypes Floating3DRewardedMoneyBubbleUIElement::OverlayKind() const {
    auto* overlay = GetComponentInParent<OverlayUI>(true);
    return overlay ? overlay->OverlayType() : OverlayTypes::Floating3DRewardedPrimaryMoneyOverlayUI;
}

std::string Floating3DRewardedMoneyBubbleUIElement::Placement() const {
    return kPlacementPrefix + ToString(OverlayKind());
}

bool Floating3DRewardedMoneyBubbleUIElement::IsSecondary() const {
    return OverlayKind() == OverlayTypes::Floating3DRewardedSecondaryMoneyOverlayUI;
}

void Floating3DRewardedMoneyBubbleUIElement::OnTappedOnTheItem() {
    if (!BC_AdUtility::HasRewardedVideo()) {
        if (GameManager::Initialized())
            if (auto* ui = GameManager::UIManager())
                if (auto* feedback = ui->GetOverlayUI<FeedbackUI>(OverlayTypes::FeedBackOverlay))
                    feedback->ShowFeedBackText("No video available!");
        return;
    }
    SetAdHandler(true);
    BC_AdUtility::ShowRewardedAd(Placement());
}

void Floating3DRewardedMoneyBubbleUIElement::OnRewardedAdWatched(const std::string&,
                                                                 const std::string& from,
                                                                 AdResult result) {
    if (from != Placement()) return;
    SetAdHandler(false);
    if (result != AdResult::REWARD) return;
    Disable();
    RewardedWatched.Raise(kRewardAmount, IsSecondary(), {FeedbackType::ImageParticleFeedback});
}

void Floating3DRewardedMoneyBubbleUIElement::SetAdHandler(bool subscribed) {
    if (subscribed == _adHandlerSubscribed) return;
    _adHandlerSubscribed = subscribed;
    if (subscribed)
        BC_AdUtility::OnRewardedAdWatched.Add(
            this, &Floating3DRewardedMoneyBubbleUIElement::OnRewardedAdWatched);
    else
        BC_AdUtility::OnRewardedAdWatched.Remove(
            this, &Floating3DRewardedMoneyBubbleUIElement::OnRewardedAdWatched);
}

void Floating3DRewardedMoneyBubbleUIElement::OnDestroy() {
    SetAdHandler(false);
}

}  // namespace UI::Overlays
