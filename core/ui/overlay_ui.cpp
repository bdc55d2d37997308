/*
 * Adds to BaseUI a kind read from scene data and a class-wide event that UpdateOverlays raises for
 * whichever overlays listen.
 */
#include "core/ui/overlay_ui.h"

#include "engine/content/reflect.h"
#include "engine/core/statics.h"

namespace UI::Overlays {

ENGINE_REGISTER_COMPONENT(OverlayUI);

engine::Event<> OverlayUI::Updated;
ENGINE_STATIC_RESET([] { OverlayUI::Updated.Clear(); });

void OverlayUI::UpdateOverlays() { Updated.Raise(); }

void OverlayUI::Reflect(engine::Fields& f) {
    BaseUI::Reflect(f);
    f.Field("_type", _type);
}

}  // namespace UI::Overlays
