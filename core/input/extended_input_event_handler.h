#pragma once
// The pointer relay that also reports the pointer entering and leaving the object.
#include "core/input/input_event_handler.h"

namespace Utilities {

class ExtendedInputEventHandler : public InputEventHandler,
                                  public engine::IPointerEnterHandler,
                                  public engine::IPointerExitHandler {
    ENGINE_COMPONENT(ExtendedInputEventHandler)
public:
    PointerEvent PointerEntered;
    PointerEvent PointerExited;

    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
};

}  // namespace Utilities
