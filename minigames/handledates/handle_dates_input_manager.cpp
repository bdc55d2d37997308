/*
 * Turns pointer events into a steering ratio around a floating centre. Touches and _touchPositions
 * are parallel lists in order of pressing: the same index means the same finger, so they must
 * change together. Only CurrentActiveTouch steers; OnPointerUp passes that role on or raises the
 * release, and Update does the release if the last pointer-up never came.
 */
#include "minigames/handledates/handle_dates_input_manager.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/input/input.h"
#include "engine/render/screen.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(HandleDatesInputManager);

HandleDatesInputManager::HandleDatesInputManager() {
    // Read once at construction, so a later change of screen size leaves the radius as it is.
    _dpadRadius = static_cast<float>(engine::Screen::width()) / 7.f;
}

void HandleDatesInputManager::OnPointerDown(engine::PointerEventData& eventData) {
    if (Touches.empty()) {
        _currentClickPosition = _dpadCenter = eventData.position;
        OnSelected.Raise({eventData.delta.x, eventData.delta.y, 0.f});
        CurrentActiveTouch = eventData.pointerId;
        _isReleased = false;
    }
    auto it = std::find(Touches.begin(), Touches.end(), eventData.pointerId);
    if (it == Touches.end()) {
        Touches.push_back(eventData.pointerId);
        _touchPositions.push_back(eventData.position);
    }
}

void HandleDatesInputManager::OnDrag(engine::PointerEventData& eventData) {
    auto it = std::find(Touches.begin(), Touches.end(), eventData.pointerId);
    if (it != Touches.end())
        _touchPositions[static_cast<size_t>(it - Touches.begin())] = eventData.position;
    if (Touches.empty() || eventData.pointerId != CurrentActiveTouch) return;
    const engine::Vector2 position = eventData.position;
    _currentClickPosition = position;
    const engine::Vector2 offset = position - _dpadCenter;
    // With radius 100 and the centre at 0, a finger at 150 pulls the centre to 50 and the ratio is
    // 1. Moving back to 100 then gives 0.5 at once.
    if (glm::length(offset) > _dpadRadius)
        _dpadCenter = position - glm::normalize(offset) * _dpadRadius;
    currentDeltaRatio = (position - _dpadCenter) / _dpadRadius;
    OnDragging.Raise({currentDeltaRatio.x, currentDeltaRatio.y, 0.f});
}

void HandleDatesInputManager::OnPointerUp(engine::PointerEventData& eventData) {
    auto it = std::find(Touches.begin(), Touches.end(), eventData.pointerId);
    if (it != Touches.end()) {
        // The position goes first, because its index comes from an iterator that erasing from
        // Touches invalidates.
        _touchPositions.erase(_touchPositions.begin() + (it - Touches.begin()));
        Touches.erase(it);
    }
    if (Touches.empty()) {
        lastDeltaRatio = currentDeltaRatio;
        OnRelease.Raise();
        CurrentActiveTouch = -1;
        _isReleased = true;
        return;
    }
    if (eventData.pointerId != CurrentActiveTouch) return;
    // The finger down longest steers on from the ratio of the last full release.
    CurrentActiveTouch = Touches.front();
    _currentClickPosition = _touchPositions.front();
    // This is the ratio formula solved for the centre: with it the new finger reads as
    // lastDeltaRatio until it moves, so steering does not jump to its position.
    _dpadCenter = _currentClickPosition - lastDeltaRatio * _dpadRadius;
}

void HandleDatesInputManager::Update() {
    if (engine::Input::touchCount() != 0 || Touches.empty()) return;
    if (!_isReleased) {
        lastDeltaRatio = currentDeltaRatio;
        OnRelease.Raise();
        _isReleased = true;
    }
    // CurrentActiveTouch stays: drags are ignored until the next press.
    Touches.clear();
    _touchPositions.clear();
}

}  // namespace GameMechBehaviours::MiniGames
