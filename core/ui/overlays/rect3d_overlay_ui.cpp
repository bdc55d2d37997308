/*
 * Pins the overlay's 3D elements to the visible rectangle just before it opens, using the
 * handler's static corners, which must be measured by then.
 */
#include "core/ui/overlays/rect3d_overlay_ui.h"

#include "core/ui/overlays/floating3d_item_overlay_uis_handler.h"
#include "core/ui/overlays/rect3d_overlay_ui_element.h"
#include "engine/content/reflect.h"

namespace UI::Overlays {

ENGINE_REGISTER_COMPONENT(Rect3DOverlayUI);

void Rect3DOverlayUI::OnBeforeOpen(const std::any&) { UpdateRectTransforms(); }

// Runs once per opening; if the borders change while the overlay is open, it has to be called
// again.
void Rect3DOverlayUI::UpdateRectTransforms() {
    using Rect3DOverlayUIElements::Rect3DOverlayUIElement;
    for (auto* element : GetComponentsInChildren<Rect3DOverlayUIElement>(true))
        element->UpdatePositionInWorldRect(Floating3DItemOverlayUIsHandler::ViewportTopLeft,
                                           Floating3DItemOverlayUIsHandler::ViewportBottomRight);
}

void Rect3DOverlayUI::Reflect(engine::Fields& f) {
    OverlayUI::Reflect(f);
    f.Field("_update", _update);
}

}  // namespace UI::Overlays
