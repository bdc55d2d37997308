/*
 * Gives the overlay's element as a money bubble, or null when there is no element or it has
 * another type.
 */
#include "core/meta_services/floating3d_rewarded_money_bubble_overlay_ui.h"

#include "core/ui/floating3d_rewarded_money_bubble_ui_element.h"

namespace UI::Overlays {

ENGINE_REGISTER_COMPONENT(Floating3DRewardedMoneyBubbleOverlayUI);

Floating3DRewardedMoneyBubbleUIElement* Floating3DRewardedMoneyBubbleOverlayUI::Bubble() const {
    return dynamic_cast<Floating3DRewardedMoneyBubbleUIElement*>(Element());
}

}  // namespace UI::Overlays
