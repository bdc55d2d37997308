/*
 * Runs a popup that stops game time and offers an item in exchange for a rewarded ad. ShowPopup
 * sets the scene and subscribes to the buttons and the shared ad event; a press on either button,
 * or the ad's result, then leads to HandleClosePopup. The base class hides at once there, while
 * RegularRewardedPopup starts an animation and waits for its "Finish" event. Both ways end in
 * HidePopup, which undoes what ShowPopup set up.
 */
#include "core/ui/popups/rewarded_popup_base.h"

#include "core/game/game_manager.h"
#include "core/game/item_status.h"
#include "core/game/rewarded_object_manager.h"
#include "core/ui/overlays/feedback_ui.h"
#include "core/ui/overlays/floating3d_item_overlay_uis_handler.h"
#include "core/ui/panels/game_panel_ui.h"
#include "core/ui/popups/rewarded_option_popup_variant_ui.h"
#include "core/ui/ui_manager.h"
#include "core/util/anim_event_trigger_detector.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "services/ads/bc_ad_utility.h"
#include "services/analytics/bc_analytics_utility.h"

const engine::EnumTable& engine::EnumNames<UI::Popups::RewardedPopupType>::Get() {
    // The numbers must match the enum's values, since PopupTypeName looks names up by number; the
    // names go into ad placements and analytics.
    static const EnumTable table{{{"Sashimi", 0}, {"Mystery", 1}}};
    return table;
}

namespace UI::Popups {

ENGINE_REGISTER_COMPONENT(RegularRewardedPopup);

namespace {
Managers::UIManager* Ui() {
    return GameManager::Initialized() ? GameManager::UIManager() : nullptr;
}

void SetHideables(bool visible) {
    if (auto* ui = Ui())
        if (auto* panel = ui->GetPanelUI<Panels::GamePanelUI>(PanelTypes::GamePanel)) {
            if (visible)
                panel->OpenHideableObjects();
            else
                panel->CloseHideableObjects();
        }
}

std::string PopupTypeName(RewardedPopupType type) {
    if (auto* n = engine::EnumNames<RewardedPopupType>::Get().NameOf(static_cast<int>(type)))
        return *n;
    // A value outside the table becomes its number as text, so 5 gives "5".
    return std::to_string(static_cast<int>(type));
}
}  // namespace

void RewardedPopupBase::Reflect(engine::Fields& f) {
    f.Field("_popupType", _popupType);
    f.Field("_rewardedButton", _rewardedButton);
    f.Field("_noThanksButton", _noThanksButton);
}

RewardedPopupBase::~RewardedPopupBase() {
    // Covers destruction while the popup is still showing, when HidePopup has not run and the
    // shared ad event would keep a handler to a dead object.
    BC_AdUtility::OnRewardedAdWatched.RemoveOwner(this);
}

std::string RewardedPopupBase::Placement() const {
    // Built from the current state on each call, so the text sent with the ad equals the one
    // compared when its result arrives, as long as neither field changes in between.
    return ToString(_miniGameTypes) + PopupTypeName(_popupType);
}

void RewardedPopupBase::SetButtons(bool interactable) {
    if (auto* b = _rewardedButton.get()) b->set_interactable(interactable);
    if (auto* b = _noThanksButton.get()) b->set_interactable(interactable);
}

void RewardedPopupBase::ShowPopup(MiniGameTypes type) {
    Overlays::Floating3DItemOverlayUIsHandler::SetActiveCurrentFloatingObject(false);
    SetButtons(true);
    engine::Time::set_timeScale(0.f);
    // Stored before any button can be pressed, because Placement and the reward step both read it.
    _miniGameTypes = type;
    if (auto* b = _rewardedButton.get())
        _rewardedListener = b->onClick.AddListener([this] { OnRewardedPressed(); });
    if (auto* b = _noThanksButton.get())
        _noThanksListener = b->onClick.AddListener([this] { OnNoThanksClicked(); });
    BC_AdUtility::OnRewardedAdWatched.Add(this, &RewardedPopupBase::OnRewardedAdWatched);
    PopupOpened.Raise();
    gameObject()->SetActive(true);
    HandleOpenPopup();
    SetHideables(false);
}

void RewardedPopupBase::OnRewardedPressed() {
    // Locked first so a second press cannot ask for another ad; with no video ready the buttons
    // come back and the player can retry or decline.
    SetButtons(false);
    HandleRewardedButtonEvent();
    if (!BC_AdUtility::HasRewardedVideo()) {
        if (auto* ui = Ui())
            if (auto* feedback = ui->GetOverlayUI<Overlays::FeedbackUI>(OverlayTypes::FeedBackOverlay))
                feedback->ShowFeedBackText(RewardedOptionPopupVariantUI::kNoVideoMessage);
        SetButtons(true);
        return;
    }
    BC_AdUtility::ShowRewardedAd(Placement());
}

void RewardedPopupBase::OnRewardedAdWatched(const std::string&, const std::string& from,
                                            AdResult result) {
    SetButtons(true);
    // An ad that gave no reward leaves the popup open with its buttons usable. The event is
    // shared, so a reward for another placement is ignored too.
    if (result != AdResult::REWARD || from != Placement()) return;
    SetButtons(false);
    if (GameManager::Initialized())
        if (auto* items = GameManager::RewardedObjectManager()) {
            // Leaves one selected item among the three: {Selected, Unlock, Lock} becomes {Unlock,
            // Unlock, Selected}.
            for (int item = 0; item < 3; ++item)
                if (items->GetItemData(_miniGameTypes, item) == Managers::ItemStatus::Selected)
                    items->SetItemData(_miniGameTypes, item, Managers::ItemStatus::Unlock);
            items->SetItemData(_miniGameTypes, 2, Managers::ItemStatus::Selected);
        }
    HandleClosePopup(true);
}

void RewardedPopupBase::OnNoThanksClicked() {
    SetButtons(false);
    HandleNoThanksButtonEvent();
    HandleClosePopup(false);
}

// Ignores whether the ad was watched; an override that delays hiding must call HidePopup itself
// later.
void RewardedPopupBase::HandleClosePopup(bool) { HidePopup(); }

void RewardedPopupBase::HidePopup() {
    // Game time stays at 0 until this line, so every way of closing has to get here.
    engine::Time::set_timeScale(1.f);
    if (auto* b = _rewardedButton.get()) b->onClick.RemoveListener(_rewardedListener);
    if (auto* b = _noThanksButton.get()) b->onClick.RemoveListener(_noThanksListener);
    BC_AdUtility::OnRewardedAdWatched.Remove(this, &RewardedPopupBase::OnRewardedAdWatched);
    PopupClosed.Raise();
    gameObject()->SetActive(false);
    SetHideables(true);
    BC_AnalyticsUtility::SendEventWithParameters(
        "GD_LevelComplete", AnalyticParameters{{"ScreenName", PopupTypeName(_popupType)}}, true,
        true);
    Overlays::Floating3DItemOverlayUIsHandler::SetActiveCurrentFloatingObject(true);
}

void RegularRewardedPopup::Reflect(engine::Fields& f) {
    RewardedPopupBase::Reflect(f);
    f.Field("_animator", _animator);
    f.Field("_animEventTrigger", _animEventTrigger);
}

// Slot 2 is the item the ad gives. Once the reward has made it Selected, this answers false for
// that minigame.
bool RegularRewardedPopup::CheckFrontMicroGameCanBeOpened(MiniGameTypes type) {
    auto* ui = Ui();
    if (ui && ui->IsOverlayOpen(OverlayTypes::AndroidRateUsOverlayUI)) return false;
    if (!GameManager::Initialized()) return false;
    auto* items = GameManager::RewardedObjectManager();
    return items && items->GetItemData(type, 2) == Managers::ItemStatus::Lock;
}

void RegularRewardedPopup::HandleOpenPopup() {
    if (auto* animator = _animator.get()) animator->SetTrigger("Start");
    if (auto* relay = _animEventTrigger.get())
        relay->AnimEventOccured.Add(this, &RegularRewardedPopup::OnAnimEventOccured);
}

void RegularRewardedPopup::HandleClosePopup(bool rewardedWatched) {
    // Only starts the animation. Until "Finish" arrives the buttons stay locked and time stays
    // stopped.
    if (auto* animator = _animator.get()) animator->SetTrigger(rewardedWatched ? "Open" : "Close");
}

void RegularRewardedPopup::OnAnimEventOccured(const std::string& key) {
    if (key != "Finish") return;
    // Dropped here because HandleOpenPopup subscribes again at the next showing.
    if (auto* relay = _animEventTrigger.get())
        relay->AnimEventOccured.Remove(this, &RegularRewardedPopup::OnAnimEventOccured);
    HidePopup();
}

void RegularRewardedPopup::HandleRewardedButtonEvent() {
    BC_AnalyticsUtility::SendEvent("UI_Button_Rewarded_ItemPop", true, true);
}

void RegularRewardedPopup::HandleNoThanksButtonEvent() {
    BC_AnalyticsUtility::SendEvent("UI_Button_ItemPop_NoThanks", true, true);
}

}  // namespace UI::Popups
