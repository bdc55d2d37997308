/*
 * Passes reset and level-end pops on to the overlay's element, and does nothing when that element
 * is absent or of another type.
 */
#include "core/meta_services/floating3d_rewarded_key_bubble_overlay_ui.h"

#include "core/meta_services/floating3d_rewarded_key_bubble_ui_element.h"

namespace UI::Overlays {

ENGINE_REGISTER_COMPONENT(Floating3DRewardedKeyBubbleOverlayUI);

Floating3DRewardedKeyBubbleUIElement* Floating3DRewardedKeyBubbleOverlayUI::Bubble() const {
    return dynamic_cast<Floating3DRewardedKeyBubbleUIElement*>(Element());
}

void Floating3DRewardedKeyBubbleOverlayUI::ResetBubble() {
    if (auto* bubble = Bubble()) bubble->ResetBubble();
}

// False also covers a missing bubble, so it doesn't prove a tap.
bool Floating3DRewardedKeyBubbleOverlayUI::PopIfNotPopped() {
    auto* bubble = Bubble();
    if (!bubble || bubble->IsInGamePopped()) return false;
    bubble->Pop(false);
    return true;
}

}  // namespace UI::Overlays
