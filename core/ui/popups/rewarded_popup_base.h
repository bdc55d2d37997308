#pragma once
// The rewarded item popup: offers an item of the current minigame for a rewarded ad, with the
// game paused while it shows. Nothing opens it in the shipped flow; it works when switched on.
#include <string>

#include "core/levels/mini_game_types.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "services/ads/ad_result.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

namespace Utilities {
class AnimEventTriggerDetector;
}

namespace UI::Popups {

enum class RewardedPopupType { Sashimi = 0, Mystery = 1 };

class RewardedPopupBase : public engine::Script {
public:
    engine::Event<> PopupClosed;
    engine::Event<> PopupOpened;

    void ShowPopup(MiniGameTypes type);
    // The minigame kind's name followed by the popup type's.
    std::string Placement() const;

    virtual bool CheckFrontMicroGameCanBeOpened(MiniGameTypes type) = 0;
    virtual bool CheckEndMicroGameCanBeOpened(MiniGameTypes type) = 0;

    void Reflect(engine::Fields& f) override;
    ~RewardedPopupBase() override;

protected:
    virtual void HandleOpenPopup() = 0;
    // Hides the popup.
    virtual void HandleClosePopup(bool rewardedWatched);
    virtual void HandleRewardedButtonEvent() = 0;
    virtual void HandleNoThanksButtonEvent() = 0;

    void HidePopup();

    RewardedPopupType _popupType = RewardedPopupType::Sashimi;
    engine::Ref<engine::Button> _rewardedButton;
    engine::Ref<engine::Button> _noThanksButton;
    MiniGameTypes _miniGameTypes = MiniGameTypes::NotTheFather;

private:
    void OnRewardedPressed();
    void OnNoThanksClicked();
    void OnRewardedAdWatched(const std::string& unitId, const std::string& from, AdResult result);
    void SetButtons(bool interactable);

    engine::EventToken _rewardedListener;
    engine::EventToken _noThanksListener;
};

class RegularRewardedPopup : public RewardedPopupBase {
    ENGINE_COMPONENT(RegularRewardedPopup)
public:
    bool CheckFrontMicroGameCanBeOpened(MiniGameTypes type) override;
    bool CheckEndMicroGameCanBeOpened(MiniGameTypes) override { return false; }
    void OnAnimEventOccured(const std::string& key);

    void Reflect(engine::Fields& f) override;

protected:
    void HandleOpenPopup() override;
    void HandleClosePopup(bool rewardedWatched) override;
    void HandleRewardedButtonEvent() override;
    void HandleNoThanksButtonEvent() override;

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<Utilities::AnimEventTriggerDetector> _animEventTrigger;
};

}  // namespace UI::Popups

template <>
struct engine::EnumNames<UI::Popups::RewardedPopupType> {
    static const engine::EnumTable& Get();
};
