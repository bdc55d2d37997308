/*
 * Registers the popup component and clears its static closing event on a statics reset.
 */
#include "core/ui/x3_collect_popup_ui.h"

#include "engine/core/statics.h"

namespace UI::Popups {

ENGINE_REGISTER_COMPONENT(x3CollectPopupUI);

engine::Event<> x3CollectPopupUI::ClosingX3Screen;

ENGINE_STATIC_RESET([] { x3CollectPopupUI::ClosingX3Screen.Clear(); });

}  // namespace UI::Popups
