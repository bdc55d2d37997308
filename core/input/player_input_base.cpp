/*
 * Filters the relay's pointer events down to one tracked finger and forwards them to the subclass
 * hooks. Awake finds or adds the relay, and Start subscribes to it and then activates the
 * controller. The private handlers share _touchingInputID, where -1 means no finger is tracked,
 * and in multi-touch mode also the list of fingers that are down.
 */
#include "core/input/player_input_base.h"

#include <algorithm>

#include "engine/core/game_object.h"

void PlayerInputBase::Awake() {
    inputEventHandler = GetComponent<InputEventHandler>();
    if (!inputEventHandler) inputEventHandler = gameObject()->AddComponent<InputEventHandler>();
    _touchIDlist.clear();
}

void PlayerInputBase::Start() {
    if (InputEventHandler* relay = inputEventHandler.get()) {
        // The relay may outlive us; a handle keeps it from calling into a destroyed input.
        engine::Ref<PlayerInputBase> self(this);
        relay->PointerDowned.Add(
            [self](const engine::PointerEventData& d) {
                if (self) self->_OnObjectSelected(d);
            },
            this);
        relay->PointerDragged.Add(
            [self](const engine::PointerEventData& d) {
                if (self) self->_OnObjectDragged(d);
            },
            this);
        relay->PointerUpped.Add(
            [self](const engine::PointerEventData& d) {
                if (self) self->_OnObjectReleased(d);
            },
            this);
    }
    // Activation runs InitOnActivate, where a subclass can choose multi-touch mode before the
    // first press is handled.
    ActivateController();
}

void PlayerInputBase::ActivateController() {
    if (inputEventHandler) inputEventHandler->set_enabled(true);
    InitOnActivate();
}

void PlayerInputBase::DeactivateController() {
    // Only the relay is switched off; the tracked finger and the finger list keep their values.
    if (inputEventHandler) inputEventHandler->set_enabled(false);
}

void PlayerInputBase::_OnObjectSelected(const engine::PointerEventData& data) {
    // Stored ahead of the filtering, so lastData() may describe a finger that is not tracked.
    _lastData = data;
    const int id = data.pointerId;
    if (MultiTouchSupport) {
        _touchIDlist.push_back(id);
        // Only the first finger claims the tracking; later ones wait in the list.
        if (_touchingInputID == -1) _touchingInputID = id;
        if (_touchingInputID == id) OnObjectSelected(data);
        return;
    }
    if (_touchingInputID != -1) return;
    // The subclass sees the press while no finger is tracked yet.
    OnObjectSelected(data);
    _touchingInputID = id;
}

void PlayerInputBase::_OnObjectDragged(const engine::PointerEventData& data) {
    _lastData = data;
    const int id = data.pointerId;
    if (id == _touchingInputID) {
        OnObjectDragged(data);
    } else if (MultiTouchSupport) {
        OnMultitouchOtherFingersDragged(data);
    }
}

void PlayerInputBase::_OnObjectReleased(const engine::PointerEventData& data) {
    _lastData = data;
    const int id = data.pointerId;
    if (MultiTouchSupport) {
        auto it = std::find(_touchIDlist.begin(), _touchIDlist.end(), id);
        // An untracked finger must leave the list too, or tracking could later pass to one already
        // lifted. After presses 0, 1, 2, lifting 1 and then 0 leaves 2 at the front.
        if (it != _touchIDlist.end()) _touchIDlist.erase(it);
        if (id != _touchingInputID) return;
        if (!_touchIDlist.empty()) {
            _touchingInputID = _touchIDlist.front();
            OnFingerChanged(data, _touchingInputID);
        } else {
            // Cleared before the hook, so the subclass already sees no tracked finger during its
            // release call.
            _touchingInputID = -1;
            OnObjectReleased(data);
        }
        return;
    }
    if (id != _touchingInputID) return;
    _touchingInputID = -1;
    OnObjectReleased(data);
}
