/*
 * Keeps the in-level display in step with the game while the panel is open. OnBeforeOpen
 * subscribes to the level, minigame, chest and popup events and looks up the counter handlers;
 * OnBeforeClose takes the same subscriptions off again and disposes the handlers. Score events
 * arrive through four listeners and meet in PlayOn, which passes them to the primary or secondary
 * handler. Button presses go the other way, out through static events, and the vibration icons are
 * then redrawn from the stored setting.
 */
#include "core/ui/panels/game_panel_ui.h"

#include <memory>

#include "core/game/game_data_manager.h"
#include "core/game/game_manager.h"
#include "core/game/rewarded_keys_manager.h"
#include "core/levels/level_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/ui/level_label.h"
#include "core/ui/panels/game_panel_feedback_handler.h"
#include "core/ui/popups/level_end_popup_ui.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "services/analytics/bc_analytics_utility.h"

namespace UI::Panels {

ENGINE_REGISTER_COMPONENT(GamePanelUI);

// Both events are static, so a listener needs no panel instance and stays attached when the panel
// closes.
engine::Event<> GamePanelUI::RestartLevelClicked;
engine::Event<> GamePanelUI::VibrationButtonClicked;
// The listeners belong to no single panel, so they are dropped here and not in OnBeforeClose.
ENGINE_STATIC_RESET([] {
    GamePanelUI::RestartLevelClicked.Clear();
    GamePanelUI::VibrationButtonClicked.Clear();
});

using Managers::LevelManager;
using Managers::MiniGameSystemManager;
using Managers::RewardedKeysManager;

// Every Add and AddListener here has its Remove in OnBeforeClose. A subscription added on one side
// only would leave a closed panel reacting to the game. Either button may be unset and is then
// skipped.
void GamePanelUI::OnBeforeOpen(const std::any&) {
    if (auto* b = _refreshLevelButton.get())
        b->onClick.AddListener(this, &GamePanelUI::OnRefreshButtonClicked);
    if (auto* b = _vibrateButton.get())
        b->onClick.AddListener(this, &GamePanelUI::OnVibrateButtonPressed);

    // Minigame scores and other score changes have separate events for each kind of money, but
    // both lead to the same counter.
    LevelManager::Scored.Add(this, &GamePanelUI::OnLevelSessionPrimaryScored);
    LevelManager::SecondaryScored.Add(this, &GamePanelUI::OnLevelSessionSecondaryScored);
    LevelManager::NonMiniGameRelatedScoreUpdated.Add(
        this, &GamePanelUI::OnNonMiniGameRelatedPrimaryScoreUpdated);
    LevelManager::NonMiniGameRelatedSecondaryScoreUpdated.Add(
        this, &GamePanelUI::OnNonMiniGameRelatedSecondaryScoreUpdated);
    LevelManager::LevelRestarted.Add(this, &GamePanelUI::OnLevelRestarted);
    LevelManager::LevelSessionStarted.Add(this, &GamePanelUI::OnLevelSessionStarted);
    MiniGameSystemManager::MiniGameStartedWithHideRestartOption.Add(
        this, &GamePanelUI::OnMiniGameStartedWithHideRestartOption);
    MiniGameSystemManager::MiniGameFinishedWithHideRestartOption.Add(
        this, &GamePanelUI::OnMiniGameFinishedWithHideRestartOption);
    RewardedKeysManager::RewardedGameOpened.Add(this, &GamePanelUI::OnChestMetaGameOpened);
    UI::Popups::LevelEndPopupUI::OnLevelEndPopUpOpen.Add(this, &GamePanelUI::HideMenuOnLevelComplete);

    // Emptied before the search, because the loop below only fills references that are unset and
    // would otherwise keep those of an earlier opening.
    _feedbackHandlers.clear();
    _primaryFeedbackHandler.reset();
    _secondaryFeedbackHandler.reset();
    // Runs before OpenHideableObjects, so counters under that group can still be inactive here
    // after an earlier close.
    for (auto* h : GetComponentsInChildren<GamePanelFeedbackHandler>(true)) {
        _feedbackHandlers.emplace_back(h);
        // The first handler of each type wins. A second one of the same type is neither
        // initialized nor given scores by this panel.
        if (!_primaryFeedbackHandler && h->FeedbackHandlerType == FeedbackHandlerType::Primary)
            _primaryFeedbackHandler = h;
        if (!_secondaryFeedbackHandler && h->FeedbackHandlerType == FeedbackHandlerType::Secondary)
            _secondaryFeedbackHandler = h;
    }
    // A missing primary counter is logged and the panel opens all the same; a missing secondary
    // counter is accepted silently.
    if (auto* h = PrimaryFeedbackHandler())
        h->Initialize();
    else
        engine::Log::Error("GamePanelUI: no primary GamePanelFeedbackHandler under the panel");
    if (auto* h = SecondaryFeedbackHandler()) h->Initialize();

    // The icons take the stored setting at opening, before any press.
    HandleVibrateButtonState();
    OpenHideableObjects();
}

void GamePanelUI::OnAfterOpen(const std::any&) {}

// Undoes OnBeforeOpen step by step; the listener pairs must match exactly for the removal to find
// them.
void GamePanelUI::OnBeforeClose() {
    if (auto* b = _refreshLevelButton.get())
        b->onClick.RemoveListener(this, &GamePanelUI::OnRefreshButtonClicked);
    if (auto* b = _vibrateButton.get())
        b->onClick.RemoveListener(this, &GamePanelUI::OnVibrateButtonPressed);

    LevelManager::Scored.Remove(this, &GamePanelUI::OnLevelSessionPrimaryScored);
    LevelManager::SecondaryScored.Remove(this, &GamePanelUI::OnLevelSessionSecondaryScored);
    LevelManager::NonMiniGameRelatedScoreUpdated.Remove(
        this, &GamePanelUI::OnNonMiniGameRelatedPrimaryScoreUpdated);
    LevelManager::NonMiniGameRelatedSecondaryScoreUpdated.Remove(
        this, &GamePanelUI::OnNonMiniGameRelatedSecondaryScoreUpdated);
    LevelManager::LevelRestarted.Remove(this, &GamePanelUI::OnLevelRestarted);
    LevelManager::LevelSessionStarted.Remove(this, &GamePanelUI::OnLevelSessionStarted);
    MiniGameSystemManager::MiniGameStartedWithHideRestartOption.Remove(
        this, &GamePanelUI::OnMiniGameStartedWithHideRestartOption);
    MiniGameSystemManager::MiniGameFinishedWithHideRestartOption.Remove(
        this, &GamePanelUI::OnMiniGameFinishedWithHideRestartOption);
    RewardedKeysManager::RewardedGameOpened.Remove(this, &GamePanelUI::OnChestMetaGameOpened);
    UI::Popups::LevelEndPopupUI::OnLevelEndPopUpOpen.Remove(this,
                                                            &GamePanelUI::HideMenuOnLevelComplete);

    // The score events are already detached here, so they cannot bring a new count-up to a
    // disposed handler.
    if (auto* h = PrimaryFeedbackHandler()) h->Dispose();
    if (auto* h = SecondaryFeedbackHandler()) h->Dispose();
    CloseHideableObjects();
}

void GamePanelUI::OnAfterClose() {}

GamePanelFeedbackHandler* GamePanelUI::PrimaryFeedbackHandler() const {
    return _primaryFeedbackHandler.get();
}
GamePanelFeedbackHandler* GamePanelUI::SecondaryFeedbackHandler() const {
    return _secondaryFeedbackHandler.get();
}

void GamePanelUI::OpenHideableObjects() {
    if (auto* go = _hideableObjects.get()) go->SetActive(true);
}

void GamePanelUI::CloseHideableObjects() {
    if (auto* go = _hideableObjects.get()) go->SetActive(false);
}

// Counters are refreshed and the group is shown even without a session; only the label then keeps
// its old text.
void GamePanelUI::OnLevelSessionStarted() {
    const auto* session = LevelManager::Session();
    if (session) {
        // The level index counts from zero, so index 0 is labelled as level 1.
        if (auto* label = _levelText.get())
            label->set_text(FormatLevelLabel(session->CurrentLevelIndex() + 1));
    }
    // Sets the totals directly, without a count-up, since a new session is not a gain.
    if (auto* h = PrimaryFeedbackHandler()) h->SetCurrentUIScoreText();
    if (auto* h = SecondaryFeedbackHandler()) h->SetCurrentUIScoreText();
    // The level-end popup hid the menu; the new level shows it again.
    OpenHideableObjects();
}

void GamePanelUI::OnLevelRestarted() {}

// Shared end of the four score listeners. A score of 10 with text and particle feedback gives one
// count-up and then two effect calls, each with 10. An empty list plays the count-up alone, and a
// missing handler drops the score silently.
void GamePanelUI::PlayOn(GamePanelFeedbackHandler* handler, int score,
                         const FeedbackList& feedbackTypes) {
    if (!handler) return;
    // The handler counts from total minus score, so the total must already include the score when
    // the event is raised: 130 after a gain of 20 counts from 110.
    handler->PlayUIScoreAnimation(score);
    for (FeedbackType type : feedbackTypes) handler->PlayFeedbackAnimation(score, type);
}

void GamePanelUI::OnLevelSessionPrimaryScored(int score, const FeedbackList& feedbackTypes) {
    PlayOn(PrimaryFeedbackHandler(), score, feedbackTypes);
}
void GamePanelUI::OnNonMiniGameRelatedPrimaryScoreUpdated(int score,
                                                          const FeedbackList& feedbackTypes) {
    PlayOn(PrimaryFeedbackHandler(), score, feedbackTypes);
}
void GamePanelUI::OnLevelSessionSecondaryScored(int score, const FeedbackList& feedbackTypes) {
    PlayOn(SecondaryFeedbackHandler(), score, feedbackTypes);
}
void GamePanelUI::OnNonMiniGameRelatedSecondaryScoreUpdated(int score,
                                                            const FeedbackList& feedbackTypes) {
    PlayOn(SecondaryFeedbackHandler(), score, feedbackTypes);
}

void GamePanelUI::OnMiniGameStartedWithHideRestartOption() {
    if (auto* b = _refreshLevelButton.get()) b->gameObject()->SetActive(false);
}

// Shows the button whatever its state was before, unlike the chest room, which restores the
// remembered one.
void GamePanelUI::OnMiniGameFinishedWithHideRestartOption() {
    if (auto* b = _refreshLevelButton.get()) b->gameObject()->SetActive(true);
}

// If a minigame has already hidden the button, wasActive is false and closing the chest room
// leaves it hidden.
void GamePanelUI::OnChestMetaGameOpened() {
    // A local copy for the lambda, which runs long after this call has returned and tests the
    // reference again.
    engine::Ref<engine::Button> button = _refreshLevelButton;
    const bool wasActive = button && button->gameObject()->activeSelf();
    if (button) button->gameObject()->SetActive(false);
    // One shot: the chest room closing brings the button back as it was before it opened.
    auto token = std::make_shared<engine::EventToken>();
    *token = RewardedKeysManager::RewardedGameClosed.Add(
        [button, wasActive, token] {
            // The token is assigned only after Add returns, when the lambda has already captured
            // it. Sharing it through a pointer lets the lambda see the later value.
            RewardedKeysManager::RewardedGameClosed.Remove(*token);
            if (button) button->gameObject()->SetActive(wasActive);
        },
        this);
}

void GamePanelUI::HideMenuOnLevelComplete() { CloseHideableObjects(); }

// The duration is read and sent before the restart is announced, so it describes the attempt that
// is ending. Without a minigame host it is sent as 0.
void GamePanelUI::OnRefreshButtonClicked() {
    float duration = 0.f;
    if (auto* host = GameManager::MiniGameSystemManager()) duration = host->GetGameplayTime(true, true);
    AnalyticParameters parameters;
    parameters.Set("m_LevelDuration", duration);
    BC_AnalyticsUtility::SendEventWithParameters("UI_Button_Refresh", parameters, true, true);
    RestartLevelClicked.Raise();
}

// A listener has to change the setting before Raise returns, because the icons are read back from
// it right after. If nothing changes it, they stay as they were.
void GamePanelUI::OnVibrateButtonPressed() {
    VibrationButtonClicked.Raise();
    HandleVibrateButtonState();
}

// Derives both icons from one value, so the two never show the same state when both are set.
void GamePanelUI::HandleVibrateButtonState() {
    const bool on = Managers::GameDataManager::IsVibrateEnabled();
    if (auto* go = _vibrateOn.get()) go->SetActive(on);
    if (auto* go = _vibrateOff.get()) go->SetActive(!on);
}

// The strings are the registered names and do not follow the methods when those are renamed in
// C++.
void GamePanelUI::RegisterOperations(engine::Operations<GamePanelUI>& ops) {
    ops.Add("OnRefreshButtonClicked", &GamePanelUI::OnRefreshButtonClicked);
    ops.Add("OnVibrateButtonPressed", &GamePanelUI::OnVibrateButtonPressed);
    ops.Add("OpenHideableObjects", &GamePanelUI::OpenHideableObjects);
    ops.Add("CloseHideableObjects", &GamePanelUI::CloseHideableObjects);
}

// The names are the keys that authored data uses. The feedback handlers are not among them,
// because OnBeforeOpen finds them in the hierarchy.
void GamePanelUI::Reflect(engine::Fields& f) {
    PanelUI::Reflect(f);
    f.Field("_levelText", _levelText);
    f.Field("_refreshLevelButton", _refreshLevelButton);
    f.Field("_vibrateButton", _vibrateButton);
    f.Field("_vibrateOff", _vibrateOff);
    f.Field("_vibrateOn", _vibrateOn);
    f.Field("_hideableObjects", _hideableObjects);
}

}  // namespace UI::Panels
