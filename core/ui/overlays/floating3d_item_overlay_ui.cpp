/*
 * Ties one floating element to the overlay's life: reset before opening, started after it,
 * advanced on updates and disabled after closing. Without an element every step does nothing.
 */
#include "core/ui/overlays/floating3d_item_overlay_ui.h"

#include "core/ui/overlays/floating3d_item_overlay_ui_element.h"
#include "engine/content/reflect.h"
#include "engine/core/transform.h"

namespace UI::Overlays {

ENGINE_REGISTER_COMPONENT(Floating3DItemOverlayUI);

Floating3DItemOverlayUIElement* Floating3DItemOverlayUI::Element() const {
    return Floating3DItemOverlayUiElement.get();
}

void Floating3DItemOverlayUI::OnBeforeOpen(const std::any&) {
    if (auto* element = Element()) {
        // Disabled first and then moved to its parent's origin, so each opening starts from the
        // same place and not where the last one ended.
        element->Disable();
        element->transform()->set_localPosition({0, 0, 0});
    }
}

void Floating3DItemOverlayUI::OnAfterOpen(const std::any&) {
    if (auto* element = Element()) element->StartFloating();
}

void Floating3DItemOverlayUI::OnAfterClose() {
    if (auto* element = Element()) element->Disable();
}

void Floating3DItemOverlayUI::OnUpdated() {
    if (auto* element = Element()) element->UpdateFloating();
}

void Floating3DItemOverlayUI::Reflect(engine::Fields& f) {
    OverlayUI::Reflect(f);
    f.Field("Floating3DItemOverlayUiElement", Floating3DItemOverlayUiElement);
}

}  // namespace UI::Overlays
