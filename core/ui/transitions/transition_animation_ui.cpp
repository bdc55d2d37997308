/*
 * Opens and closes a transition by animation: the hook before opening subscribes to the event
 * relay, the one after it sets the trigger, the finishing key closes the screen, and the hook
 * before closing unsubscribes.
 */
#include "core/ui/transitions/transition_animation_ui.h"

#include "core/util/anim_event_trigger_detector.h"
#include "engine/anim/animator.h"
#include "engine/content/reflect.h"

namespace UI::Transition {

ENGINE_REGISTER_COMPONENT(TransitionAnimationUI);

void TransitionAnimationUI::OnBeforeOpen(const std::any&) {
    if (auto* relay = _animEventTriggerDetector.get())
        relay->AnimEventOccured.Add(this, &TransitionAnimationUI::OnAnimEventOccured);
}

void TransitionAnimationUI::OnAfterOpen(const std::any&) {
    // Set after the subscription, so the clip's events find a listener.
    if (auto* animator = _animator.get()) animator->SetTrigger("Play");
}

void TransitionAnimationUI::OnAnimEventOccured(const std::string& key) {
    // Other keys are ignored, as is a finishing event that comes when the screen is already
    // closed.
    if (key == "AnimFinish" && IsOpen()) Close();
}

void TransitionAnimationUI::OnBeforeClose() {
    if (auto* relay = _animEventTriggerDetector.get())
        relay->AnimEventOccured.Remove(this, &TransitionAnimationUI::OnAnimEventOccured);
}

void TransitionAnimationUI::OnAfterClose() {}

void TransitionAnimationUI::Reflect(engine::Fields& f) {
    TransitionUI::Reflect(f);
    f.Field("_animator", _animator);
    f.Field("_animEventTriggerDetector", _animEventTriggerDetector);
}

}  // namespace UI::Transition
