/*
 * Keeps the tool bar, the stored item states and the pieces in the scene in step. Initialize
 * decides whether the bar is on, hooks the ad and score events and fills the UI; CheckItemsStatus
 * then paints everything from the states. A purchase or a rewarded ad updates the bar at once and
 * reaches SelectObject after a delay, while a plain selection goes there directly. SelectObject
 * writes the states, swaps the pieces and tells listeners. The hooks are dropped at the end of the
 * minigame or on destruction.
 */
#include "meta/toolset/tool_set_handler.h"

#include <algorithm>

#include "core/game/game_config.h"
#include "core/game/game_data_manager.h"
#include "core/game/game_manager.h"
#include "core/game/rewarded_object_manager.h"
#include "core/levels/level_manager.h"
#include "core/levels/mini_game_manager.h"
#include "core/ui/overlays/feedback_ui.h"
#include "core/ui/ui_manager.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "meta/toolset/tool_set_ui.h"
#include "services/ads/bc_ad_utility.h"
#include "services/analytics/bc_analytics_utility.h"

ENGINE_REGISTER_COMPONENT(ToolSetHandler);

namespace {
// The loops index the tool list up to this number without further checks, so the list must hold at
// least that many entries.
constexpr int kTools = 3;
constexpr const char* kNoVideoAvailable = "No video available!";
}  // namespace

void ToolSetHandler::Reflect(engine::Fields& f) {
    f.Field("_toolSetUi", _toolSetUi);
    f.Field("_rewardedObjects", _rewardedObjects);
    // The authored list may be shorter than three, and reading it can shrink the default; the
    // missing tools are added back empty.
    if (_rewardedObjects.size() < kTools) _rewardedObjects.resize(kTools);
    f.Field("_coinObjectPrice", _coinObjectPrice);
    f.Field("_doNotChangeTools", _doNotChangeTools);
}

void ToolSetHandler::OnDestroy() {
    // Covers a handler destroyed before its minigame ended, as the static ad and score events
    // would otherwise keep calling it.
    Unsubscribe();
}

MiniGameTypes ToolSetHandler::Kind() const {
    auto* game = _miniGameManager.get();
    return game ? game->GameType() : MiniGameTypes::NotTheFather;
}

std::string ToolSetHandler::RewardedPlacement() const {
    // For SlapKing this gives "SlapKingUI_Button_Rewarded_ToolBox_Get". The kind in front keeps
    // one minigame's reward apart from another's.
    return ToString(Kind()) + kRewardedEvent;
}

void ToolSetHandler::Initialize(GameMechBehaviours::MiniGames::MiniGameManager* manager) {
    _rewardedObjectManager =
        GameManager::Initialized() ? GameManager::RewardedObjectManager() : nullptr;
    _miniGameManager = manager;
    const auto* session = Managers::LevelManager::Session();
    const std::string letter = session ? session->GameType() : std::string();
    const auto games = GameConfig::GamesHavingToolset();
    // Initialize can only turn the bar off, so one disabled beforehand stays disabled.
    if (std::find(games.begin(), games.end(), letter) == games.end()) IsEnabled = false;
    DeActivateInSpecifiedLevelIndex(0);
    // The two managers are stored before this return because CheckItemsStatus needs them to show
    // the right pieces even when the bar is off.
    if (!IsEnabled || _doNotChangeTools) return;

    // A second Initialize refreshes the UI below but must not add the handlers again, or each
    // event would be handled twice.
    if (!_subscribed) {
        _subscribed = true;
        BC_AdUtility::OnRewardedAdWatched.Add(this, &ToolSetHandler::OnRewardedAdWatched);
        Managers::LevelManager::NonMiniGameRelatedScoreUpdated.Add(
            this, &ToolSetHandler::OnGameScoreUpdated);
        if (manager)
            manager->OnBeginningFinished.Add(
                [this] {
                    if (auto* ui = _toolSetUi.get()) ui->ClearAllListeners();
                },
                this);
    }
    if (auto* ui = _toolSetUi.get()) {
        std::vector<engine::Sprite*> icons;
        // A tool without an icon still adds a null entry, so positions in this list match the tool
        // indices.
        for (auto& tool : _rewardedObjects) icons.push_back(tool.Icon.get());
        ui->Initialize(icons, std::to_string(_coinObjectPrice));
        ui->SetPriceTagAvailable(
            Managers::GameDataManager::DoesPlayerHaveXPrimaryMoney(_coinObjectPrice));
    }
}

void ToolSetHandler::DeActivateInSpecifiedLevelIndex(int levelIndex) {
    const auto* session = Managers::LevelManager::Session();
    if (session && session->CurrentLevelIndex() == levelIndex) IsEnabled = false;
}

void ToolSetHandler::ShowPieces(int index, bool visible) {
    // The index is not checked here, so callers must pass 0 to 2. Pieces that no longer exist are
    // skipped.
    for (auto& piece : _rewardedObjects[index].ObjectPieces)
        if (auto* t = piece.get()) t->gameObject()->SetActive(visible);
}

void ToolSetHandler::CheckItemsStatus() {
    if (_doNotChangeTools) {
        // With fixed tools the stored states are ignored and tool 0 is the one shown.
        for (int i = 0; i < kTools; ++i) ShowPieces(i, i == 0);
        return;
    }
    auto* items = _rewardedObjectManager.get();
    // A disabled bar is left untouched, but the pieces below still follow the stored choice.
    auto* ui = IsEnabled ? _toolSetUi.get() : nullptr;
    for (int i = 0; i < kTools; ++i) {
        const Managers::ItemStatus status =
            items ? items->GetItemData(Kind(), i) : Managers::ItemStatus::Selected;
        switch (status) {
            case Managers::ItemStatus::Selected:
                if (ui) ui->SetSelected(i);
                ShowPieces(i, true);
                break;
            case Managers::ItemStatus::Unlock:
                if (ui) ui->SetUnlocked(i);
                ShowPieces(i, false);
                break;
            case Managers::ItemStatus::Lock:
                if (ui) ui->SetLocked(i);
                ShowPieces(i, false);
                break;
        }
    }
}

void ToolSetHandler::OnMiniGameDeActivated() {
    if (!IsEnabled) return;
    if (auto* ui = _toolSetUi.get()) ui->OnBeforeClose();
    Unsubscribe();
}

void ToolSetHandler::Unsubscribe() {
    // Makes a repeated call harmless, such as OnDestroy coming after OnMiniGameDeActivated.
    if (!_subscribed) return;
    _subscribed = false;
    BC_AdUtility::OnRewardedAdWatched.Remove(this, &ToolSetHandler::OnRewardedAdWatched);
    Managers::LevelManager::NonMiniGameRelatedScoreUpdated.Remove(
        this, &ToolSetHandler::OnGameScoreUpdated);
    // The minigame may already be gone, and then there is nothing to detach from.
    if (auto* game = _miniGameManager.get()) game->OnBeginningFinished.RemoveOwner(this);
}

void ToolSetHandler::RegisterItemManually(const std::vector<engine::Transform*>& objectTransforms,
                                          int index, engine::Sprite* icon) {
    if (index < 0 || index >= kTools) return;
    // New pieces are added to the authored ones, while an icon replaces the old one only if given.
    // Initialize collects the icons for the bar, so register an icon before it.
    for (auto* t : objectTransforms) _rewardedObjects[index].ObjectPieces.emplace_back(t);
    if (icon) _rewardedObjects[index].Icon = icon;
}

void ToolSetHandler::RegisterItemManually(engine::Transform* objectTransform, int index,
                                          engine::Sprite* icon) {
    RegisterItemManually(std::vector<engine::Transform*>{objectTransform}, index, icon);
}

void ToolSetHandler::OnGameScoreUpdated(int, const FeedbackList&) {
    // The balance has changed, so whether the price can be paid is worked out again.
    if (auto* ui = _toolSetUi.get())
        ui->SetPriceTagAvailable(
            Managers::GameDataManager::DoesPlayerHaveXPrimaryMoney(_coinObjectPrice));
    CheckItemsStatus();
}

void ToolSetHandler::SelectObject(int index) {
    if (index < 0 || index >= kTools) return;
    if (auto* items = _rewardedObjectManager.get()) {
        // The old selection is released before the new one is set; in the other order the new tool
        // would be released too. Selecting 1 from Selected, Unlock, Lock gives Unlock, Selected,
        // Lock.
        for (int i = 0; i < kTools; ++i)
            if (items->GetItemData(Kind(), i) == Managers::ItemStatus::Selected)
                items->SetItemData(Kind(), i, Managers::ItemStatus::Unlock);
        items->SetItemData(Kind(), index, Managers::ItemStatus::Selected);
    }
    for (int i = 0; i < kTools; ++i) ShowPieces(i, i == index);
    // Raised last, so listeners find the states and the pieces already changed.
    OnObjectChanged.Raise();
}

void ToolSetHandler::OnCoinButtonPressed() {
    // Checked before anything is reported or spent, so a press without enough money has no effect.
    if (!Managers::GameDataManager::DoesPlayerHaveXPrimaryMoney(_coinObjectPrice)) return;
    BC_AnalyticsUtility::SendEvent(kBuyEvent, true, true);
    Managers::GameDataManager::OnSpendMoney(_coinObjectPrice);
    if (auto* ui = _toolSetUi.get()) {
        ui->SetUnlocked(1);
        ui->SetSelected(1);
        ui->BuyAnim();
    }
    // The handler can be destroyed during the delay, so the callback holds a reference that it
    // tests instead of a bare pointer.
    engine::Ref<ToolSetHandler> self(this);
    engine::Tween::DelayedCall(gameObject(), kSelectDelay, [self] {
        if (auto* h = self.get()) h->SelectObject(1);
    });
}

void ToolSetHandler::OnRewardedButtonPressed() {
    BC_AnalyticsUtility::SendEvent(kRewardedEvent, true, true);
    if (!BC_AdUtility::HasRewardedVideo()) {
        auto* ui = GameManager::Initialized() ? GameManager::UIManager() : nullptr;
        if (auto* feedback =
                ui ? ui->GetOverlayUI<UI::Overlays::FeedbackUI>(OverlayTypes::FeedBackOverlay)
                   : nullptr)
            feedback->ShowFeedBackText(kNoVideoAvailable);
    }
    // OnRewardedAdWatched compares its source with this same string, so both must take it from
    // RewardedPlacement.
    BC_AdUtility::ShowRewardedAd(RewardedPlacement());
}

void ToolSetHandler::OnRewardedAdWatched(const std::string&, const std::string& from,
                                         AdResult result) {
    // The event is shared by all rewarded ads, so a result from another placement, or one without
    // a reward, must not unlock the tool.
    if (result != AdResult::REWARD || from != RewardedPlacement()) return;
    if (auto* ui = _toolSetUi.get()) {
        ui->SetUnlocked(2);
        ui->SetSelected(2);
        ui->RewardedAnim();
    }
    engine::Ref<ToolSetHandler> self(this);
    // The bar shows the tool as selected at once, but the stored states and the pieces change only
    // when this delay of one second ends.
    engine::Tween::DelayedCall(gameObject(), kSelectDelay, [self] {
        if (auto* h = self.get()) h->SelectObject(2);
    });
}
