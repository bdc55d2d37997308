#pragma once
// The overlay of a money bubble, registered as Floating3DRewardedPrimaryMoneyOverlayUI or
// Floating3DRewardedSecondaryMoneyOverlayUI by its authored kind. Opening re-arms the bubble (it
// is enabled again), closing stops it listening.
#include "core/ui/overlays/floating3d_item_overlay_ui.h"

namespace UI::Overlays {

class Floating3DRewardedMoneyBubbleUIElement;

class Floating3DRewardedMoneyBubbleOverlayUI : public Floating3DItemOverlayUI {
    ENGINE_COMPONENT(Floating3DRewardedMoneyBubbleOverlayUI)
public:
    Floating3DRewardedMoneyBubbleUIElement* Bubble() const;
};

}  // namespace UI::Overlays
