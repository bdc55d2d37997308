/*
 * Declares a panel that is wired to the game only between its opening and closing hooks. The
 * listeners are public members that redirect scores to one of two counter handlers or switch parts
 * of the panel on and off. What they act on comes partly from authored references and partly from
 * a search made at each opening.
 */
#pragma once
// The heads-up display over every level: the level label, the money counters with their
// effects, the restart button and the vibration switch. It only listens and displays; its two
// buttons are reported through class-wide events.
#include <vector>

#include "core/levels/feedback_type.h"
#include "core/ui/panel_ui.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace UI::Panels {

class GamePanelFeedbackHandler;

class GamePanelUI : public PanelUI {
    ENGINE_COMPONENT(GamePanelUI)
public:
    // Raised after the analytics event has been sent; the panel itself restarts nothing.
    static engine::Event<> RestartLevelClicked;
    // Raised before the icons are redrawn, so a listener must switch the setting during the call.
    static engine::Event<> VibrationButtonClicked;

    void OpenHideableObjects();
    void CloseHideableObjects();

    void OnLevelSessionStarted();
    void OnLevelRestarted();
    // The score is signed: negative amounts count down.
    void OnLevelSessionPrimaryScored(int score, const FeedbackList& feedbackTypes);
    void OnLevelSessionSecondaryScored(int score, const FeedbackList& feedbackTypes);
    void OnNonMiniGameRelatedPrimaryScoreUpdated(int score, const FeedbackList& feedbackTypes);
    void OnNonMiniGameRelatedSecondaryScoreUpdated(int score, const FeedbackList& feedbackTypes);
    void OnMiniGameStartedWithHideRestartOption();
    void OnMiniGameFinishedWithHideRestartOption();
    void OnChestMetaGameOpened();
    void HideMenuOnLevelComplete();

    void OnRefreshButtonClicked();
    void OnVibrateButtonPressed();
    void HandleVibrateButtonState();

    // Null before the first opening, or when the panel has no handler of that type.
    GamePanelFeedbackHandler* PrimaryFeedbackHandler() const;
    GamePanelFeedbackHandler* SecondaryFeedbackHandler() const;

    static void RegisterOperations(engine::Operations<GamePanelUI>& ops);
    void Reflect(engine::Fields& f) override;

protected:
    void OnBeforeOpen(const std::any& parameters) override;
    void OnAfterOpen(const std::any& parameters) override;
    void OnBeforeClose() override;
    void OnAfterClose() override;

private:
    void PlayOn(GamePanelFeedbackHandler* handler, int score, const FeedbackList& feedbackTypes);

    engine::Ref<engine::Text> _levelText;
    // Hidden by some minigames and during the chest room.
    engine::Ref<engine::Button> _refreshLevelButton;
    engine::Ref<engine::Button> _vibrateButton;
    engine::Ref<engine::GameObject> _vibrateOff;
    engine::Ref<engine::GameObject> _vibrateOn;
    engine::Ref<engine::GameObject> _hideableObjects;
    std::vector<engine::Ref<GamePanelFeedbackHandler>> _feedbackHandlers;
    // Set in OnBeforeOpen, not by Reflect.
    engine::Ref<GamePanelFeedbackHandler> _primaryFeedbackHandler;
    engine::Ref<GamePanelFeedbackHandler> _secondaryFeedbackHandler;
};

}  // namespace UI::Panels
