/*
 * Turns one finger's touch callbacks into the OnDrag and OnRelease events. The press stores the
 * origin, each drag recomputes the swipe from it, and the release judges the stored swipe, so the
 * three must come in that order. While inputDisabled is set, all three return at once and leave
 * the stored state as it was.
 */
#include "minigames/reallifetinder/real_life_tinder_input_manager.h"

#include <cmath>

#include "engine/render/screen.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(RealLifeTinder_InputManager);

float RealLifeTinder_InputManager::maxDistanceToComplete() {
    return static_cast<float>(engine::Screen::width()) / 6.f;
}

engine::Vector2 RealLifeTinder_InputManager::SwipeVector(const engine::Vector2& offset,
                                                         float unit) {
    // Only x loses its sign here, so a negative y never wins: with a unit of 75, an offset of (45,
    // -225) gives (0.6, 0).
    if (std::fabs(offset.x) >= offset.y)
        return {engine::Mathf::Clamp(offset.x / unit, -1.f, 1.f), 0.f};
    return {0.f, engine::Mathf::Clamp(offset.y / unit, 0.f, 1.f)};
}

TinderChoices RealLifeTinder_InputManager::ChoiceOf(const engine::Vector2& swipe) {
    if (glm::length(swipe) < kChooseLength) return TinderChoices::None;
    if (std::fabs(swipe.x) > std::fabs(swipe.y))
        return swipe.x > 0 ? TinderChoices::Right : TinderChoices::Left;
    return TinderChoices::Up;
}

void RealLifeTinder_InputManager::OnObjectSelected(const engine::PointerEventData& data) {
    if (inputDisabled) return;
    _origin = data.position;
    // A new touch starts a new swipe: a bare tap must not send the next person off the way the
    // last swipe went.
    _currentVector = {0.f, 0.f};
}

void RealLifeTinder_InputManager::OnObjectDragged(const engine::PointerEventData& data) {
    if (inputDisabled) return;
    _tempVector = data.position - _origin;
    _currentVector = SwipeVector(_tempVector, maxDistanceToComplete());
    OnDrag.Raise(_currentVector);
}

void RealLifeTinder_InputManager::OnObjectReleased(const engine::PointerEventData&) {
    if (inputDisabled) return;
    // Judges the swipe of the last drag; the position of the release itself plays no part.
    OnRelease.Raise(ChoiceOf(_currentVector));
}

}  // namespace GameMechBehaviours::MiniGames

const engine::EnumTable& engine::EnumNames<GameMechBehaviours::MiniGames::TinderChoices>::Get() {
    static const EnumTable table{{{"None", 0}, {"Right", 1}, {"Left", 2}, {"Up", 3}}};
    return table;
}
