/*
 * Registers the popup component and adds its input blocker and popup kind to BaseUI's reflected
 * fields.
 */
#include "core/ui/popup_ui.h"

#include "engine/content/reflect.h"
#include "engine/ui/image.h"

namespace UI::Popups {

ENGINE_REGISTER_COMPONENT(PopupUI);

void PopupUI::Reflect(engine::Fields& f) {
    BaseUI::Reflect(f);
    f.Field("_backGroundInputBlocker", _backGroundInputBlocker);
    f.Field("_type", _type);
}

}  // namespace UI::Popups
