#pragma once
// A second-chance card: an animated panel with the rewarded button, the no-thanks button and a
// countdown that is part of its animation. It only reports what the player (or the countdown)
// chose; the popup around it decides what that means.
#include <string>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

namespace Utilities {
class AnimEventTriggerDetector;
}

namespace UI::Popups {

class RewardedOptionPopupVariantUI : public engine::Script {
    ENGINE_COMPONENT(RewardedOptionPopupVariantUI)
public:
    static constexpr const char* kNoVideoMessage = "No video available!";

    engine::Event<> RetryButtonClicked;
    engine::Event<> NoThanksButtonClicked;

    void OnRetryButtonClicked();
    // The no-thanks button, or the countdown running out.
    void OnNoThanksClicked();
    void OnAnimEventOccured(const std::string& key);

    virtual void SendRewButtonEvent();
    virtual void SendNoThanksButtonEvent();

    engine::Button* RetryButton() const;
    engine::Button* NoThanksButton() const;

    static void RegisterOperations(engine::Operations<RewardedOptionPopupVariantUI>& ops);
    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    ~RewardedOptionPopupVariantUI() override;

protected:
    // Sends one card-button event with the play time since the last reading.
    static void SendButtonEvent(const std::string& name);

private:
    void SetButtons(bool interactable);

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Button> _retryButton;
    engine::Ref<engine::Button> _noThanksButton;
    engine::Ref<Utilities::AnimEventTriggerDetector> _animEventTriggerDetector;
    bool _retryButtonClicked = false;
};

// The skip popup's card: the same card, other analytics.
class RewardedOptionSkipUI : public RewardedOptionPopupVariantUI {
    ENGINE_COMPONENT(RewardedOptionSkipUI)
public:
    void SendRewButtonEvent() override;
    void SendNoThanksButtonEvent() override;
};

}  // namespace UI::Popups
