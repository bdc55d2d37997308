#pragma once
// Every level, won or lost, ends here: the popup shows the level just played, celebrates a win
// with a particle transition, waits one second of real time after its opening animation, plays
// its closing animation and then asks for the next level. Nobody has to touch anything.
//
// It is opened with the level's Managers::MiniGameResult as its parameter; anything else is
// reported and shows no celebration.
#include <string>

#include "core/levels/mini_game_result.h"
#include "core/ui/popup_ui.h"

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

namespace Utilities {
class AnimEventTriggerDetector;
}

namespace UI::Popups {

class LevelEndPopupUI : public PopupUI {
    ENGINE_COMPONENT(LevelEndPopupUI)
public:
    static constexpr float kAdvanceDelaySeconds = 1.f;

    // The popup is done: load the next level.
    static engine::Event<> NextLevelClicked;
    // Raised while the popup opens; the game panel hides its menu on it.
    static engine::Event<> OnLevelEndPopUpOpen;
    static engine::Event<> OnLevelEndPopUpClose;

    // Starts the closing animation (a bound button would start it early).
    void OnNextLevelClicked();
    void OnAnimEventOccured(const std::string& key);

    static void RegisterOperations(engine::Operations<LevelEndPopupUI>& ops);
    void Reflect(engine::Fields& f) override;

protected:
    void OnBeforeOpen(const std::any& parameters) override;
    void OnAfterOpen(const std::any& parameters) override;
    void OnBeforeClose() override;
    void OnAfterClose() override;

private:
    engine::Ref<engine::Button> _nextLevelButton;
    engine::Ref<engine::Animator> _levelEndAnimator;
    engine::Ref<engine::Text> _levelText;
    engine::Ref<Utilities::AnimEventTriggerDetector> _eventTriggerDetector;
};

}  // namespace UI::Popups
