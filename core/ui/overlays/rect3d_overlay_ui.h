#pragma once
// An overlay of 3D elements pinned to places on the screen (the key slots); they are placed each
// time it opens.
#include "core/ui/overlay_ui.h"

namespace UI::Overlays {

class Rect3DOverlayUI : public OverlayUI {
    ENGINE_COMPONENT(Rect3DOverlayUI)
public:
    // Places every pinned element under the overlay, inactive ones included.
    virtual void UpdateRectTransforms();

    void Reflect(engine::Fields& f) override;

protected:
    void OnInitialize() override {}
    void OnBeforeOpen(const std::any& parameters) override;

    bool _update = false;
};

}  // namespace UI::Overlays
