#pragma once
// An overlay with one tappable 3D element that drifts across the overlay plane while it is open
// (the money and key bubbles derive from it).
#include "core/ui/overlay_ui.h"

namespace UI::Overlays {

class Floating3DItemOverlayUIElement;

class Floating3DItemOverlayUI : public OverlayUI {
    ENGINE_COMPONENT(Floating3DItemOverlayUI)
public:
    Floating3DItemOverlayUIElement* Element() const;

    // Restarts the drift inside the new borders.
    virtual void OnUpdated();

    void Reflect(engine::Fields& f) override;

protected:
    void OnInitialize() override {}
    void OnBeforeOpen(const std::any& parameters) override;
    void OnAfterOpen(const std::any& parameters) override;
    void OnBeforeClose() override {}
    void OnAfterClose() override;

    engine::Ref<Floating3DItemOverlayUIElement> Floating3DItemOverlayUiElement;
};

}  // namespace UI::Overlays
