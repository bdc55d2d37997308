#pragma once
// The overlay of the key bubble (registered as Floating3DRewardedKeyOverlayUI).
#include "core/ui/overlays/floating3d_item_overlay_ui.h"

namespace UI::Overlays {

class Floating3DRewardedKeyBubbleUIElement;

class Floating3DRewardedKeyBubbleOverlayUI : public Floating3DItemOverlayUI {
    ENGINE_COMPONENT(Floating3DRewardedKeyBubbleOverlayUI)
public:
    Floating3DRewardedKeyBubbleOverlayUI() { _type = OverlayTypes::Floating3DRewardedKeyOverlayUI; }

    // The bubble can be popped again.
    void ResetBubble();
    // A level-end pop unless the player tapped the bubble; true when it popped now.
    bool PopIfNotPopped();

    Floating3DRewardedKeyBubbleUIElement* Bubble() const;
};

}  // namespace UI::Overlays
