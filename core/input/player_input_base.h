#pragma once
// The touch-input base of the game's input components. It listens to the pointer relay on its
// own object (adding one when there is none) and follows one finger: the subclass hears that
// finger go down, move and go up. In multi-touch mode the other fingers' drags are reported
// apart, and when the tracked finger lifts while others are down, tracking passes to the oldest
// of them instead of ending.
#include <vector>

#include "core/input/input_event_handler.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/ui/event_system.h"

class PlayerInputBase : public engine::Script {
public:
    void Awake() override;
    void Start() override;
    virtual void ActivateController();
    virtual void DeactivateController();
    virtual void OnMultitouchOtherFingersDragged(const engine::PointerEventData& pointerEventData) = 0;
    virtual void OnObjectDragged(const engine::PointerEventData& pointerEventData) = 0;
    virtual void OnObjectSelected(const engine::PointerEventData& pointerEventData) = 0;
    virtual void OnObjectReleased(const engine::PointerEventData& pointerEventData) = 0;
    // The tracked finger lifted and `newFingerID` took over.
    virtual void OnFingerChanged(const engine::PointerEventData& oldFingerData, int newFingerID) = 0;
    virtual void InitOnActivate() = 0;

    int touchingInputID() const { return _touchingInputID; }
    const std::vector<int>& touchIDlist() const { return _touchIDlist; }
    const engine::PointerEventData& lastData() const { return _lastData; }

protected:
    engine::Ref<InputEventHandler> inputEventHandler;
    int _touchingInputID = -1;
    // Fingers down in order of touch-down; kept in multi-touch mode only.
    std::vector<int> _touchIDlist;
    engine::Vector3 velocity{0.f, 0.f, 0.f};
    bool MultiTouchSupport = false;
    engine::PointerEventData _lastData;

private:
    void _OnObjectSelected(const engine::PointerEventData& data);
    void _OnObjectDragged(const engine::PointerEventData& data);
    void _OnObjectReleased(const engine::PointerEventData& data);
};
