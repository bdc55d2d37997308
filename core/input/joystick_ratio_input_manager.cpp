/*
 * Turns one finger's presses and drags into a steering ratio. PlayerInputBase decides which finger
 * counts and calls the handlers here: a press places the centre, a drag may move it and then
 * recomputes the ratio, and a release zeroes the ratio. The centre carries over between calls, so
 * a drag relies on the one left by an earlier call.
 */
#include "core/input/joystick_ratio_input_manager.h"

#include <glm/geometric.hpp>

#include "engine/render/screen.h"

ENGINE_REGISTER_COMPONENT(JoystickRatio_InputManager);

JoystickRatio_InputManager::JoystickRatio_InputManager()
    : _dpadRadius(static_cast<float>(engine::Screen::width()) / 5.f) {}

void JoystickRatio_InputManager::Start() {
    PlayerInputBase::Start();
    _isReleased = true;
    isFirstClick = true;
}

void JoystickRatio_InputManager::InitOnActivate() {
    MultiTouchSupport = true;
}

void JoystickRatio_InputManager::OnObjectSelected(const engine::PointerEventData& data) {
    _currentClickPosition = data.position;
    _dpadCenter = data.position - lastDeltaRatio * _dpadRadius;
    OnSelected.Raise(engine::Vector3(data.delta.x, data.delta.y, 0.f));
}

void JoystickRatio_InputManager::OnObjectDragged(const engine::PointerEventData& data) {
    _currentClickPosition = data.position;
    _currentDistance = glm::distance(_currentClickPosition, _dpadCenter);
    // Moving the centre before the division caps the ratio at length 1. With radius 216, centre
    // (500, 500) and finger (932, 500), the distance 432 moves the centre to (716, 500) and the
    // ratio becomes (1, 0).
    if (_currentDistance > _dpadRadius)
        _dpadCenter = _currentClickPosition -
                      glm::normalize(_currentClickPosition - _dpadCenter) * _dpadRadius;
    currentDeltaRatio = (_currentClickPosition - _dpadCenter) / _dpadRadius;
    OnDragging.Raise(engine::Vector3(currentDeltaRatio.x, currentDeltaRatio.y, 0.f));
}

void JoystickRatio_InputManager::OnObjectReleased(const engine::PointerEventData&) {
    lastDeltaRatio = engine::Vector2(0.f, 0.f);
    _dpadCenter = _currentClickPosition;
    // Zeroed before the event, so a listener reading the field during OnRelease gets zero.
    currentDeltaRatio = engine::Vector2(0.f, 0.f);
    OnRelease.Raise();
}

// The centre stays put on a handover, and the new finger's next drag is measured from it.
void JoystickRatio_InputManager::OnFingerChanged(const engine::PointerEventData&, int) {}

void JoystickRatio_InputManager::OnMultitouchOtherFingersDragged(const engine::PointerEventData&) {}
