#pragma once
// The triple-reward popup at the end of a level: nothing opens it in the shipped flow, but it
// works when switched on. It offers the level's money times three for a rewarded ad; the reward
// goes straight into saved progress, since no minigame runs any more when it shows. Its close
// leads to the next level.
#include <string>

#include "core/ui/popup_ui.h"
#include "engine/core/event.h"
#include "services/ads/ad_result.h"

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

namespace Utilities {
class AnimEventTriggerDetector;
}

namespace UI::Popups {

class x3CollectPopupUI : public PopupUI {
    ENGINE_COMPONENT(x3CollectPopupUI)
public:
    static constexpr const char* kPlacement = "x3CollectPopup";
    static constexpr int kMultiplier = 3;

    // What the popup opens with.
    struct Parameters {
        bool levelWon = false;
        int levelMoney = 0;
    };

    // Raised when the closing animation starts; the game loads the next level on it.
    static engine::Event<> ClosingX3Screen;

    int X3Money() const { return _x3Money; }
    bool ClickEnabled() const { return _clickEnabled; }

    void OnX3ButtonClicked();
    void OnNoThanksButtonClicked();
    void OnRewardedAdWatched(const std::string& unitId, const std::string& from, AdResult result);
    void OnAnimEventOccured(const std::string& key);

    void Reflect(engine::Fields& f) override;
    ~x3CollectPopupUI() override;

protected:
    void OnBeforeOpen(const std::any& parameters) override;
    void OnAfterOpen(const std::any& parameters) override;
    void OnBeforeClose() override;
    void OnAfterClose() override {}

private:
    void End();

    engine::Ref<engine::Button> _x3Button;
    engine::Ref<engine::Button> _noThanksButton;
    engine::Ref<engine::Animator> _levelEndAnimator;
    engine::Ref<engine::Text> _moneyText;
    engine::Ref<Utilities::AnimEventTriggerDetector> _eventTriggerDetector;
    bool _clickEnabled = true;
    int _x3Money = 0;
};

}  // namespace UI::Popups
