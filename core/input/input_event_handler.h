#pragma once
// Turns the engine's pointer callbacks on this object into events. The object needs something the
// pointer ray cast can hit; drags and the release arrive only after a press on it. Disabling the
// component silences it.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/event_system.h"

class InputEventHandler : public engine::Script,
                          public engine::IPointerDownHandler,
                          public engine::IDragHandler,
                          public engine::IPointerUpHandler {
    ENGINE_COMPONENT(InputEventHandler)
public:
    using PointerEvent = engine::Event<const engine::PointerEventData&>;

    PointerEvent PointerDowned;
    PointerEvent PointerDragged;
    PointerEvent PointerUpped;
    // Every relay's presses and releases, after the instance event.
    static PointerEvent PointerDownStatic;
    static PointerEvent PointerUpStatic;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
};
