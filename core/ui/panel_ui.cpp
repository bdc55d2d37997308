/*
 * Reflects the panel's type after the base fields, so both are authored together.
 */
#include "core/ui/panel_ui.h"

#include "engine/content/reflect.h"

namespace UI::Panels {

ENGINE_REGISTER_COMPONENT(PanelUI);

void PanelUI::Reflect(engine::Fields& f) {
    BaseUI::Reflect(f);
    f.Field("_type", _type);
}

}  // namespace UI::Panels
