/*
 * Runs a room in which each chest tap spends one key, and decides what follows the last key. Open
 * resets the room, deals the chests and shows it; taps then arrive through the shared ChestClicked
 * event. When the keys run out, the first round shows the two buttons, while a round on extra keys
 * ends by itself after a delay. The ad handler is subscribed only while an ad's answer is awaited,
 * and _moreKeysHandlerSubscribed must match that state.
 */
#include "core/meta_services/chest_opening_meta_mini_game_manager.h"

#include "core/game/chest_behaviour.h"
#include "core/game/game_manager.h"
#include "core/game/rewarded_keys_manager.h"
#include "core/meta_services/key_behaviour.h"
#include "core/ui/overlays/feedback_ui.h"
#include "core/ui/ui_manager.h"
#include "core/util/extensions.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "services/ads/bc_ad_utility.h"
#include "services/analytics/bc_analytics_utility.h"

ENGINE_REGISTER_COMPONENT(ChestOpeningMetaMiniGameManager);

namespace {

// Null until the game manager is initialized, so the room can open and close without a UI; callers
// must check.
Managers::UIManager* GameUI() {
    return GameManager::Initialized() ? GameManager::UIManager() : nullptr;
}

void ShowNoVideo() {
    if (auto* ui = GameUI())
        if (auto* feedback =
                ui->GetOverlayUI<UI::Overlays::FeedbackUI>(OverlayTypes::FeedBackOverlay))
            feedback->ShowFeedBackText("No video available!");
}

}  // namespace

void ChestOpeningMetaMiniGameManager::RegisterOperations(
    engine::Operations<ChestOpeningMetaMiniGameManager>& ops) {
    ops.Add("OnWatchRewardedClicked", &ChestOpeningMetaMiniGameManager::OnWatchRewardedClicked);
    ops.Add("OnNoThanksClicked", &ChestOpeningMetaMiniGameManager::OnNoThanksClicked);
}

void ChestOpeningMetaMiniGameManager::Reflect(engine::Fields& f) {
    _lighting.Reflect(f);
    f.Field("_chests", _chests);
    f.Field("_chestParents", _chestParents);
    f.Field("_keyBehaviours", _keyBehaviours);
    f.Field("_watchRewardedButton", _watchRewardedButton);
    f.Field("_noThanksButton", _noThanksButton);
}

// ChestClicked belongs to the class, not to one chest, so a single subscription covers the whole
// room.
void ChestOpeningMetaMiniGameManager::Awake() {
    if (auto* b = _watchRewardedButton.get())
        b->onClick.AddListener(this, &ChestOpeningMetaMiniGameManager::OnWatchRewardedClicked);
    if (auto* b = _noThanksButton.get())
        b->onClick.AddListener(this, &ChestOpeningMetaMiniGameManager::OnNoThanksClicked);
    ChestBehaviour::ChestClicked.Add(this, &ChestOpeningMetaMiniGameManager::OnChestClicked);
}

// Both events outlive this component; a handler left behind would be called on a destroyed object.
void ChestOpeningMetaMiniGameManager::OnDestroy() {
    ChestBehaviour::ChestClicked.Remove(this, &ChestOpeningMetaMiniGameManager::OnChestClicked);
    DropMoreKeysHandler();
}

// Reset and dealing come before activation, so the room never appears with the last visit's keys,
// chests or buttons. The key slots overlay is closed here and opened again by Close.
void ChestOpeningMetaMiniGameManager::Open() {
    ResetGame();
    FillRandom();
    gameObject()->SetActive(true);
    if (auto* ui = GameUI()) ui->CloseOverlay(OverlayTypes::KeySlotsRect3DOverlayUI);
}

void ChestOpeningMetaMiniGameManager::Close() {
    // An ad still out when the player leaves must not grant keys to the next visit.
    DropMoreKeysHandler();
    gameObject()->SetActive(false);
    if (auto* ui = GameUI()) ui->OpenOverlay(OverlayTypes::KeySlotsRect3DOverlayUI);
}

// Clearing _x3KeysAreUsed makes the ad offer available again, which is what limits it to once per
// visit.
void ChestOpeningMetaMiniGameManager::ResetGame() {
    DropMoreKeysHandler();
    _x3KeysAreUsed = false;
    SetButtonVisible(_watchRewardedButton.get(), false);
    SetButtonVisible(_noThanksButton.get(), false);
    for (auto& key : _keyBehaviours)
        if (auto* k = key.get()) k->ResetKey();
    for (auto& chest : _chests)
        if (auto* c = chest.get()) c->ResetChest();
}

// Each pick is taken out of the remaining list, so no chest lands in two places. With five places
// and three chests, three places are filled and the loop stops at the fourth.
void ChestOpeningMetaMiniGameManager::FillRandom() {
    std::vector<BaseChestBehaviour*> remaining;
    for (auto& chest : _chests)
        if (auto* c = chest.get()) remaining.push_back(c);
    for (auto& place : _chestParents) {
        // More places than chests: the places past the last chest stay empty.
        if (remaining.empty()) break;
        auto* parent = place.get();
        BaseChestBehaviour* chest = Utilities::Extensions::PickRandom(remaining, true);
        if (!parent || !chest) continue;
        chest->transform()->SetParent(parent, false);
        chest->transform()->set_localPosition({0.f, 0.f, 0.f});
    }
}

// Spends the first unused key in list order. Without one the tap is ignored and the chest stays
// closed.
void ChestOpeningMetaMiniGameManager::OnChestClicked(ChestBehaviour* chest) {
    if (!chest) return;
    KeyBehaviour* freeKey = nullptr;
    for (auto& key : _keyBehaviours)
        if (auto* k = key.get(); k && !k->IsUsed()) {
            freeKey = k;
            break;
        }
    if (!freeKey) return;
    freeKey->UseKey();
    chest->Open();

    // Any unused key ends the handler here. With three keys the first two taps stop at this point
    // and the third goes on to the end of the round.
    for (auto& key : _keyBehaviours)
        if (auto* k = key.get(); k && !k->IsUsed()) return;
    if (_x3KeysAreUsed) {
        // The room runs while the game stands still.
        engine::Tween::DelayedCall(gameObject(), kFinishAfterExtraKeysSeconds, [this] {
            OnNoThanksClicked();
        }).SetIgnoreTimeScale(true);
        return;
    }
    SetButtonVisible(_watchRewardedButton.get(), true);
    SetButtonVisible(_noThanksButton.get(), true);
}

// The event is sent before the check for a video, so taps that find no ad are counted as well.
void ChestOpeningMetaMiniGameManager::OnWatchRewardedClicked() {
    AnalyticParameters parameters{
        {"PrimaryMoneyEarned", Managers::RewardedKeysManager::SessionScoreOnlyNonRewarded()},
        {"SecondaryMoneyEarned",
         Managers::RewardedKeysManager::SessionSecondaryScoreOnlyNonRewarded()}};
    BC_AnalyticsUtility::SendEventWithParameters(kMoreKeysEvent, parameters, true, true);
    if (!BC_AdUtility::HasRewardedVideo()) {
        ShowNoVideo();
        return;
    }
    // The other button stays visible, so the player can still leave if the ad brings no reward.
    SetButtonVisible(_watchRewardedButton.get(), false);
    // One handler whatever the taps: a second would grant the keys twice for one ad.
    if (!_moreKeysHandlerSubscribed) {
        _moreKeysHandlerSubscribed = true;
        BC_AdUtility::OnRewardedAdWatched.Add(
            this, &ChestOpeningMetaMiniGameManager::OnMoreKeysAdWatched);
    }
    // Shown after subscribing, so the result finds its handler even if it comes at once.
    BC_AdUtility::ShowRewardedAd(kMoreKeysPlacement);
}

// Results for other placements are ignored and the handler keeps waiting. Its own result, rewarded
// or not, ends the subscription; only a reward makes the keys usable again.
void ChestOpeningMetaMiniGameManager::OnMoreKeysAdWatched(const std::string&,
                                                          const std::string& from,
                                                          AdResult result) {
    if (from != kMoreKeysPlacement) return;
    DropMoreKeysHandler();
    if (result != AdResult::REWARD) return;
    SetButtonVisible(_noThanksButton.get(), false);
    _x3KeysAreUsed = true;
    for (auto& key : _keyBehaviours)
        if (auto* k = key.get()) k->ResetKey();
}

// Does nothing when not subscribed, so reset, close, destroy and the ad result can all call it in
// any order.
void ChestOpeningMetaMiniGameManager::DropMoreKeysHandler() {
    if (!_moreKeysHandlerSubscribed) return;
    _moreKeysHandlerSubscribed = false;
    BC_AdUtility::OnRewardedAdWatched.Remove(this,
                                             &ChestOpeningMetaMiniGameManager::OnMoreKeysAdWatched);
}

// Only announces the end; hiding the room is left to a separate call to Close.
void ChestOpeningMetaMiniGameManager::OnNoThanksClicked() {
    ChestGameFinished.Raise();
}

void ChestOpeningMetaMiniGameManager::SetButtonVisible(engine::Button* button, bool visible) {
    if (button) button->gameObject()->SetActive(visible);
}
