#pragma once
// Screens that stack over the game; any number may be open at once.
#include "core/ui/base_ui.h"
#include "core/ui/ui_types.h"

namespace UI::Overlays {

class OverlayUI : public BaseUI {
    ENGINE_COMPONENT(OverlayUI)
public:
    OverlayTypes OverlayType() const { return _type; }

    // Raised when the render resolution changes, for overlays that place things by it.
    static engine::Event<> Updated;
    static void UpdateOverlays();

    void Reflect(engine::Fields& f) override;

protected:
    OverlayTypes _type = OverlayTypes::Floating3DRewardedPrimaryMoneyOverlayUI;
};

}  // namespace UI::Overlays
