/*
 * Registers the component; its hooks are empty and sit in the header.
 */
#include "core/ui/transitions/tween_trasition_ui.h"

namespace UI::Transition {

ENGINE_REGISTER_COMPONENT(TweenTrasitionUI);

}  // namespace UI::Transition
