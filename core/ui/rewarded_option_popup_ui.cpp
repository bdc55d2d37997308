/*
 * Gives the class-wide events their storage and clears the listeners of both whenever the static
 * reset runs.
 */
#include "core/ui/rewarded_option_popup_ui.h"

#include "engine/core/statics.h"

namespace UI::Popups {

engine::Event<> RewardedOptionPopupUI::NoThanksClicked;
engine::Event<> RewardedOptionPopupUI::WatchRewardedButtonClicked;

ENGINE_STATIC_RESET([] {
    RewardedOptionPopupUI::NoThanksClicked.Clear();
    RewardedOptionPopupUI::WatchRewardedButtonClicked.Clear();
});

}  // namespace UI::Popups
