#include "core/meta_services/chest_opening_meta_mini_game_manager.h"

#include "core/game/base_chest_behaviour.h"
#include "core/game/game_manager.h"
#include "core/ui/overlays/feedback_ui.h"
#include "core/ui/ui_manager.h"
#include "core/util/extensions.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "services/ads/bc_ad_utility.h"

ENGINE_REGISTER_COMPONENT(ChestOpeningMetaMiniGameManager);

namespace {
Managers::UIManager* GameUI() {
    return GameManager::Initialized() ? GameManager::UIManager() : nullptr;
}
}  // namespace

void ChestOpeningMetaMiniGameManager::RegisterOperations(
    engine::Operations<ChestOpeningMetaMiniGameManager>& ops) {
    ops.Add("OnWatchAdClicked", &ChestOpeningMetaMiniGameManager::OnWatchAdClicked);
    ops.Add("OnNoThanksClicked", &ChestOpeningMetaMiniGameManager::OnNoThanksClicked);
}

void ChestOpeningMetaMiniGameManager::Reflect(engine::Fields& f) {
    _lighting.Reflect(f);
    f.Field("_chests", _chests);
    f.Field("_chestPositions", _chestPositions);
    f.Field("_keys", _keys);
    f.Field("_watchAdButton", _watchAdButton);
    f.Field("_noThanksButton", _noThanksButton);
}

void ChestOpeningMetaMiniGameManager::Awake() {
    for (auto& chest : _chests)
        if (chest) chest->Tapped.Add(this, &ChestOpeningMetaMiniGameManager::OnChestTapped);
    if (auto* b = _watchAdButton.get())
        b->onClick.AddListener(this, &ChestOpeningMetaMiniGameManager::OnWatchAdClicked);
    if (auto* b = _noThanksButton.get())
        b->onClick.AddListener(this, &ChestOpeningMetaMiniGameManager::OnNoThanksClicked);
}

void ChestOpeningMetaMiniGameManager::OnDestroy() {
    for (auto& chest : _chests)
        if (chest) chest->Tapped.Remove(this, &ChestOpeningMetaMiniGameManager::OnChestTapped);
    if (_adHandlerSubscribed)
        BC_AdUtility::OnRewardedAdWatched.Remove(
            this, &ChestOpeningMetaMiniGameManager::OnRewardedAdWatched);
}

void ChestOpeningMetaMiniGameManager::Open() {
    _extraKeysGiven = false;
    SetOfferButtonsVisible(false);
    ResetKeys();
    for (auto& chest : _chests)
        if (chest) chest->ResetChest();
    // Every chest on a position of its own, in a new order each time.
    std::vector<engine::Transform*> positions;
    for (auto& p : _chestPositions)
        if (p) positions.push_back(p.get());
    for (auto& chest : _chests) {
        if (!chest || positions.empty()) continue;
        engine::Transform* at = Utilities::Extensions::PickRandom(positions, true);
        chest->transform()->set_position(at->position());
        chest->transform()->set_rotation(at->rotation());
    }
    gameObject()->SetActive(true);
    SetOverlayOpen(false);
}

void ChestOpeningMetaMiniGameManager::Close() {
    gameObject()->SetActive(false);
    SetOverlayOpen(true);
}

void ChestOpeningMetaMiniGameManager::ResetKeys() {
    _keysLeft = _keys.empty() ? 3 : static_cast<int>(_keys.size());
    for (auto& key : _keys)
        if (key) key->SetActive(true);
}

void ChestOpeningMetaMiniGameManager::SetOfferButtonsVisible(bool visible) {
    if (auto* b = _watchAdButton.get()) b->gameObject()->SetActive(visible);
    if (auto* b = _noThanksButton.get()) b->gameObject()->SetActive(visible);
}

void ChestOpeningMetaMiniGameManager::SetOverlayOpen(bool open) {
    auto* ui = GameUI();
    if (!ui) return;
    if (open)
        ui->OpenOverlay(OverlayTypes::KeySlotsRect3DOverlayUI);
    else
        ui->CloseOverlay(OverlayTypes::KeySlotsRect3DOverlayUI);
}

void ChestOpeningMetaMiniGameManager::OnChestTapped(BaseChestBehaviour* chest) {
    if (!chest || chest->IsOpened() || _keysLeft <= 0) return;
    --_keysLeft;
    if (_keysLeft < static_cast<int>(_keys.size()))
        if (auto* key = _keys[static_cast<size_t>(_keysLeft)].get()) key->SetActive(false);
    chest->OpenChest();
    if (_keysLeft > 0) return;
    if (!_extraKeysGiven) {
        SetOfferButtonsVisible(true);
        return;
    }
    // The room runs while the game stands still.
    engine::Tween::DelayedCall(gameObject(), kFinishAfterExtraKeysSeconds, [this] {
        ChestGameFinished.Raise();
    }).SetIgnoreTimeScale(true);
}

void ChestOpeningMetaMiniGameManager::OnWatchAdClicked() {
    if (!BC_AdUtility::HasRewardedVideo()) {
        if (auto* ui = GameUI())
            if (auto* feedback =
                    ui->GetOverlayUI<UI::Overlays::FeedbackUI>(OverlayTypes::FeedBackOverlay))
                feedback->ShowFeedBackText("No video available!");
        return;
    }
    if (!_adHandlerSubscribed) {
        _adHandlerSubscribed = true;
        BC_AdUtility::OnRewardedAdWatched.Add(this,
                                              &ChestOpeningMetaMiniGameManager::OnRewardedAdWatched);
    }
    BC_AdUtility::ShowRewardedAd(kMoreKeysPlacement);
}

void ChestOpeningMetaMiniGameManager::OnRewardedAdWatched(const std::string&,
                                                          const std::string& from,
                                                          AdResult result) {
    if (from != kMoreKeysPlacement) return;
    _adHandlerSubscribed = false;
    BC_AdUtility::OnRewardedAdWatched.Remove(this,
                                             &ChestOpeningMetaMiniGameManager::OnRewardedAdWatched);
    if (result != AdResult::REWARD) return;
    _extraKeysGiven = true;
    SetOfferButtonsVisible(false);
    ResetKeys();
}

void ChestOpeningMetaMiniGameManager::OnNoThanksClicked() {
    SetOfferButtonsVisible(false);
    ChestGameFinished.Raise();
}
