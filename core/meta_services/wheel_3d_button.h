#pragma once
// A wheel button that is an animated object in the scene: it opens ("Open") and closes
// ("Close", hidden at the event "Closed"), plays "Spin" when pressed, and reports a press only
// while the wheel manager has it enabled. A press disables it until the manager enables the
// buttons again.
#include <functional>
#include <string>

#include "core/input/player_input_base.h"
#include "engine/content/registry.h"
#include "engine/core/event.h"

namespace engine {
class Animator;
}
namespace Utilities {
class AnimEventTriggerDetector;
}

namespace GameMechBehaviours::MicroGames {

class Wheel3DButton : public PlayerInputBase {
    ENGINE_COMPONENT(Wheel3DButton)
public:
    engine::Event<> OnTurnClicked;

    void Activate();
    void Deactivate();
    void ButtonClicked();
    void Enable() { _enabled = true; }
    void Disable() { _enabled = false; }
    bool IsEnabled() const { return _enabled; }

    // Plays `name` from its start on layer 0 and runs `action` once it has played through (game
    // time); at once when the animator has no such state.
    void PlayAnimationNamed(const std::string& name, engine::Animator* animator,
                            std::function<void()> action, float speed);
    // The same, with `onPercentageReached` run at that part of the state's length.
    void PlayAnimationNamed(const std::string& animationName, engine::Animator* animator,
                            float animationPercentage, std::function<void()> onAnimationFinished,
                            std::function<void()> onPercentageReached, float animationSpeed);

    void OnMultitouchOtherFingersDragged(const engine::PointerEventData&) override {}
    void OnObjectDragged(const engine::PointerEventData&) override {}
    void OnObjectSelected(const engine::PointerEventData& pointerEventData) override;
    void OnObjectReleased(const engine::PointerEventData&) override {}
    void OnFingerChanged(const engine::PointerEventData&, int) override {}
    void InitOnActivate() override {}

    void OnAnimEvent(const std::string& eventKey);

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<Utilities::AnimEventTriggerDetector> _animEventTriggerDetector;
    bool _enabled = false;
};

}  // namespace GameMechBehaviours::MicroGames
