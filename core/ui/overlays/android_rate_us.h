#pragma once
// A request to rate the game with a rate and a no-thanks button, shown every few calls of Enable
// while the player has neither rated nor been asked the most times. Its counters live in the
// preferences store.
#include <functional>
#include <string>

#include "core/ui/overlay_ui.h"
#include "engine/routine/routine.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

namespace UI::Overlays {
class AndroidRateUsPopUpAnimatorEvents;
}

class AndroidRateUs : public UI::Overlays::OverlayUI {
    ENGINE_COMPONENT(AndroidRateUs)
public:
    static constexpr const char* kStateKey = "__RATEUSANDROID__";
    static constexpr const char* kAttemptCountKey = "__RATEUSANDROIDATTEMPTCOUNT__";
    static constexpr const char* kShowCountKey = "__RATEUSANDROIDSHOWCOUNT__";
    // Values of kStateKey.
    static constexpr int kMayAsk = 0;
    static constexpr int kRated = 1;
    static constexpr int kAskedMostTimes = 2;

    using Action = std::function<void()>;

    void Enable();
    void Disable();
    void OnRateUsClicked();
    void OnNoThanksClicked();

    void PlayAnimationNamed(const std::string& name, engine::Animator* animator,
                            const Action& action, float speed);
    engine::Routine WaitUntilAnimFinish(std::string name, engine::Ref<engine::Animator> animator,
                                        Action action);
    engine::Routine WaitUntilPercentageReached(std::string name,
                                               engine::Ref<engine::Animator> animator,
                                               float percentage, Action action);

    static void RegisterOperations(engine::Operations<AndroidRateUs>& ops);
    void Reflect(engine::Fields& f) override;

protected:
    void OnBeforeOpen(const std::any& parameters) override;
    void OnAfterOpen(const std::any& parameters) override;
    void OnBeforeClose() override;
    void OnAfterClose() override;

private:
    int _showAttempts() const;
    void set_showAttempts(int value);
    int _showCount() const;
    void set_showCount(int value);
    void CloseSelf();

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Button> _noThanksButton;
    engine::Ref<engine::Button> _rateButton;
    engine::Ref<UI::Overlays::AndroidRateUsPopUpAnimatorEvents> _animEvents;
    const int _maxShowCount = 2147483647;
};
