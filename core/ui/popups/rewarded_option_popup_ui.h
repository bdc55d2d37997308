#pragma once
// The second-chance popup (and its skip variant): builds a fresh card from its templates on every
// opening, and turns the card's choice into one of two class-wide events before it closes. The
// minigame that lost listens to them and decides what happens to the level.
#include <vector>

#include "core/ui/popup_ui.h"
#include "engine/content/reflect.h"
#include "engine/core/event.h"

namespace UI::Popups {

class RewardedOptionPopupVariantUI;

class RewardedOptionPopupUI : public PopupUI {
    ENGINE_COMPONENT(RewardedOptionPopupUI)
public:
    // Give up (retry mode) or retry for free (skip mode).
    static engine::Event<> NoThanksClicked;
    // Watch the rewarded ad.
    static engine::Event<> WatchRewardedButtonClicked;

    std::vector<engine::TemplateRef> PopupTemplates;

    RewardedOptionPopupVariantUI* CurrentPopupObject() const;

    void OnCurrentPopupRetryButtonClicked();
    void OnCurrentPopupNoThanksButtonClicked();

    void Reflect(engine::Fields& f) override;

protected:
    void OnBeforeOpen(const std::any& parameters) override;
    void OnAfterOpen(const std::any&) override {}
    void OnBeforeClose() override;
    void OnAfterClose() override;

private:
    engine::Ref<RewardedOptionPopupVariantUI> _currentPopupObject;
    // The root of the card's template instance.
    engine::Ref<engine::GameObject> _currentPopupRoot;
    engine::TemplateRef _currentTemplate;
};

}  // namespace UI::Popups
