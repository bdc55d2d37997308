#pragma once
// The swipe: the finger's way from where it went down, as a vector of at most one along its main
// axis (sideways for anything as wide as it is high, downward drags included; up only for steep
// upward drags), in units of a sixth of the screen's width. A release turns it into a choice.
#include "core/input/player_input_base.h"
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/event.h"
#include "engine/math/math.h"
#include "minigames/reallifetinder/tinder_choices.h"

namespace GameMechBehaviours::MiniGames {

class RealLifeTinder_InputManager : public PlayerInputBase {
    ENGINE_COMPONENT(RealLifeTinder_InputManager)
public:
    // A release needs a swipe at least this long to choose.
    static constexpr float kChooseLength = 0.5f;

    engine::Event<engine::Vector2> OnDrag;
    engine::Event<> OnSelect;
    engine::Event<TinderChoices> OnRelease;

    bool inputDisabled = false;

    // The swipe vector for a finger `offset` pixels from where it went down.
    static engine::Vector2 SwipeVector(const engine::Vector2& offset, float unit);
    static TinderChoices ChoiceOf(const engine::Vector2& swipe);
    static float maxDistanceToComplete();

    void OnObjectSelected(const engine::PointerEventData& data) override;
    void OnObjectDragged(const engine::PointerEventData& data) override;
    void OnObjectReleased(const engine::PointerEventData& data) override;
    void OnMultitouchOtherFingersDragged(const engine::PointerEventData&) override {}
    void OnFingerChanged(const engine::PointerEventData&, int) override {}
    void InitOnActivate() override {}

    const engine::Vector2& currentVector() const { return _currentVector; }

private:
    engine::Vector2 _origin{0.f};
    engine::Vector2 _currentVector{0.f};
    engine::Vector2 _tempVector{0.f};
};

}  // namespace GameMechBehaviours::MiniGames
