/*
 * Passes pointer callbacks on as events: a press or release reaches this object's listeners first,
 * then the shared static ones, while a drag stays with the object.
 */
#include "core/input/input_event_handler.h"

#include "engine/core/statics.h"

ENGINE_REGISTER_COMPONENT(InputEventHandler);

InputEventHandler::PointerEvent InputEventHandler::PointerDownStatic;
InputEventHandler::PointerEvent InputEventHandler::PointerUpStatic;

namespace {
// Static events outlive the objects listening to them, so the reset drops their handlers.
ENGINE_STATIC_RESET([] {
    InputEventHandler::PointerDownStatic.Clear();
    InputEventHandler::PointerUpStatic.Clear();
});
}  // namespace

void InputEventHandler::OnPointerDown(engine::PointerEventData& eventData) {
    PointerDowned.Raise(eventData);
    PointerDownStatic.Raise(eventData);
}

void InputEventHandler::OnDrag(engine::PointerEventData& eventData) {
    PointerDragged.Raise(eventData);
}

void InputEventHandler::OnPointerUp(engine::PointerEventData& eventData) {
    PointerUpped.Raise(eventData);
    PointerUpStatic.Raise(eventData);
}
