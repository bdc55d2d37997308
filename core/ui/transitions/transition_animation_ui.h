#pragma once
// A transition played by an animation: trigger "Play" when shown, closed by the clip's
// "AnimFinish" event.
#include <string>

#include "core/ui/transition_ui.h"

namespace engine {
class Animator;
}
namespace Utilities {
class AnimEventTriggerDetector;
}

namespace UI::Transition {

class TransitionAnimationUI : public TransitionUI {
    ENGINE_COMPONENT(TransitionAnimationUI)
public:
    void OnAnimEventOccured(const std::string& key);

    void Reflect(engine::Fields& f) override;

protected:
    void OnBeforeOpen(const std::any& parameters) override;
    void OnAfterOpen(const std::any& parameters) override;
    void OnBeforeClose() override;
    void OnAfterClose() override;
    // No transition of this family is complete on its own.
    TransitionAnimationUI() = default;

    engine::Ref<engine::Animator> _animator;
    engine::Ref<Utilities::AnimEventTriggerDetector> _animEventTriggerDetector;
};

}  // namespace UI::Transition
