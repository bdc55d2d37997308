/*
 * A tap goes out through BC_AdUtility and comes back through OnRewardedAdWatched, and the
 * placement string ties the two together. _blocked holds off further taps in between; after a
 * reward it stays set until the next OnEnable. A rewarded result does not close the overlay
 * itself: it triggers the pop animation, whose event reaches CloseOverlay through the relay hooked
 * up in Awake.
 */
#include "core/ui/floating3d_rewarded_money_bubble_ui_element.h"

#include "core/game/game_manager.h"
#include "core/ui/overlays/feedback_ui.h"
#include "core/ui/ui_manager.h"
#include "core/util/anim_event_trigger_detector.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "engine/physics/collider.h"
#include "services/ads/bc_ad_utility.h"
#include "services/analytics/bc_analytics_utility.h"

namespace UI::Overlays {

ENGINE_REGISTER_COMPONENT(Floating3DRewardedMoneyBubbleUIElement);

engine::Event<int, bool, const FeedbackList&>
    Floating3DRewardedMoneyBubbleUIElement::RewardedWatched;

// The event is static and outlives any one bubble, so a static reset drops its listeners.
ENGINE_STATIC_RESET([] { Floating3DRewardedMoneyBubbleUIElement::RewardedWatched.Clear(); });

namespace {
// Null until GameManager is initialized, so callers test the result before using it.
Managers::UIManager* GameUI() {
    return GameManager::Initialized() ? GameManager::UIManager() : nullptr;
}
}  // namespace

void Floating3DRewardedMoneyBubbleUIElement::Reflect(engine::Fields& f) {
    Floating3DItemOverlayUIElement::Reflect(f);
    f.Field("_moneyBubbleType", _moneyBubbleType);
    f.Field("_animator", _animator);
    f.Field("_animEventTriggerDetector", _animEventTriggerDetector);
    f.Field("_colliders", _colliders);
}

// Sent with the ad request and compared again when the result arrives, so both sides must build it
// here.
std::string Floating3DRewardedMoneyBubbleUIElement::Placement() const {
    return kPlacementPrefix + ToString(_moneyBubbleType);
}

bool Floating3DRewardedMoneyBubbleUIElement::IsSecondary() const {
    return _moneyBubbleType == OverlayTypes::Floating3DRewardedSecondaryMoneyOverlayUI;
}

void Floating3DRewardedMoneyBubbleUIElement::Awake() {
    // Tied to Awake and OnDestroy, unlike the ad handler, which follows enabling and disabling.
    if (auto* relay = _animEventTriggerDetector.get())
        relay->AnimEventOccuredNonParam.Add(this,
                                            &Floating3DRewardedMoneyBubbleUIElement::CloseOverlay);
}

void Floating3DRewardedMoneyBubbleUIElement::OnEnable() {
    // Undoes what the last reward left behind: colliders switched off and _blocked still set.
    // Without this a reopened bubble could not be tapped.
    SetCollidersEnabled(true);
    _blocked = false;
    SetAdHandler(true);
}

void Floating3DRewardedMoneyBubbleUIElement::OnDisable() {
    SetAdHandler(false);
}

void Floating3DRewardedMoneyBubbleUIElement::OnDestroy() {
    // Does nothing if OnDisable has already unsubscribed, because SetAdHandler ignores a repeated
    // state.
    SetAdHandler(false);
    if (auto* relay = _animEventTriggerDetector.get())
        relay->AnimEventOccuredNonParam.Remove(
            this, &Floating3DRewardedMoneyBubbleUIElement::CloseOverlay);
}

void Floating3DRewardedMoneyBubbleUIElement::CloseOverlay() {
    if (auto* ui = GameUI()) ui->CloseOverlay(_moneyBubbleType);
}

void Floating3DRewardedMoneyBubbleUIElement::OnTappedOnTheItem() {
    if (_blocked) return;
    _blocked = true;
    // Sent before the availability check, so taps that find no video are counted too.
    BC_AnalyticsUtility::SendEventWithParameters(
        kPopEvent,
        AnalyticParameters{
            {"Type",
             std::string(_moneyBubbleType == OverlayTypes::Floating3DRewardedPrimaryMoneyOverlayUI
                             ? "Primary"
                             : "Secondary")}},
        true, true);
    // No ad starts here, so no result would come to clear _blocked; it has to be released at once.
    if (!BC_AdUtility::HasRewardedVideo()) {
        _blocked = false;
        if (auto* ui = GameUI())
            if (auto* feedback = ui->GetOverlayUI<FeedbackUI>(OverlayTypes::FeedBackOverlay))
                feedback->ShowFeedBackText("No video available!");
        return;
    }
    BC_AdUtility::ShowRewardedAd(Placement());
}

void Floating3DRewardedMoneyBubbleUIElement::OnRewardedAdWatched(const std::string&,
                                                                 const std::string& from,
                                                                 AdResult result) {
    // The ad event is shared, so a reward earned under another placement must not pay out here.
    if (result != AdResult::REWARD || from != Placement()) {
        _blocked = false;
        return;
    }
    if (auto* anim = _animator.get()) anim->SetTrigger("Pop");
    // _blocked is left set as well, so the bubble cannot be tapped again while it pops.
    SetCollidersEnabled(false);
    RewardedWatched.Raise(kRewardAmount, IsSecondary(), {FeedbackType::ImageParticleFeedback});
}

void Floating3DRewardedMoneyBubbleUIElement::OnHitToBorder() {
    if (auto* anim = _animator.get()) anim->SetTrigger("Hit");
}

void Floating3DRewardedMoneyBubbleUIElement::SetCollidersEnabled(bool value) {
    for (auto& collider : _colliders)
        if (auto* c = collider.get()) c->set_enabled(value);
}

void Floating3DRewardedMoneyBubbleUIElement::SetAdHandler(bool subscribed) {
    // Keeps Add and Remove strictly paired: enabling twice cannot register the handler twice,
    // which would pay one ad two times.
    if (subscribed == _adHandlerSubscribed) return;
    _adHandlerSubscribed = subscribed;
    if (subscribed)
        BC_AdUtility::OnRewardedAdWatched.Add(
            this, &Floating3DRewardedMoneyBubbleUIElement::OnRewardedAdWatched);
    else
        BC_AdUtility::OnRewardedAdWatched.Remove(
            this, &Floating3DRewardedMoneyBubbleUIElement::OnRewardedAdWatched);
}

}  // namespace UI::Overlays
