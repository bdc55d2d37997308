/*
 * Passes the pointer's entering and leaving on to this object's events; presses, drags and
 * releases stay with the base class.
 */
#include "core/input/extended_input_event_handler.h"

namespace Utilities {

ENGINE_REGISTER_COMPONENT(ExtendedInputEventHandler);

void ExtendedInputEventHandler::OnPointerEnter(engine::PointerEventData& eventData) {
    PointerEntered.Raise(eventData);
}

void ExtendedInputEventHandler::OnPointerExit(engine::PointerEventData& eventData) {
    PointerExited.Raise(eventData);
}

}  // namespace Utilities
