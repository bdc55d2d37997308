/*
 * Plays a queued person's moves: a trigger starts an animation, and a step forward adds a tween to
 * the new place. InitChar has to run before the leaving animation ends, because it ties that
 * animation's event to DestroyThis.
 */
#include "minigames/reallifetinder/real_life_tinder_char.h"

#include "core/util/anim_event_trigger_detector.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(RealLifeTinder_Char);

void RealLifeTinder_Char::RegisterOperations(engine::Operations<RealLifeTinder_Char>& ops) {
    ops.Add("TriggerAnimator", &RealLifeTinder_Char::TriggerAnimator);
    ops.Add("DestroyThis", &RealLifeTinder_Char::DestroyThis);
}

void RealLifeTinder_Char::Reflect(engine::Fields& f) {
    f.Field("_charAnimator", _charAnimator);
}

void RealLifeTinder_Char::InitChar() {
    _animEvent = engine::Ref<Utilities::AnimEventTriggerDetector>(
        GetComponentInChildren<Utilities::AnimEventTriggerDetector>(true));
    if (auto* relay = _animEvent.get()) {
        // Removing first keeps a single subscription when InitChar runs again on the same person.
        relay->AnimEventOccuredNonParam.Remove(this, &RealLifeTinder_Char::DestroyThis);
        relay->AnimEventOccuredNonParam.Add(this, &RealLifeTinder_Char::DestroyThis);
    }
}

void RealLifeTinder_Char::OneStepForward(const engine::Vector3& position) {
    TriggerAnimator("Walk");
    engine::Tween::Move(gameObject(), position, kStepSeconds);
}

void RealLifeTinder_Char::TriggerAnimator(const std::string& value) {
    if (auto* a = _charAnimator.get()) a->SetTrigger(value);
}

void RealLifeTinder_Char::DestroyThis() {
    // The object is only switched off, so references to it stay valid and it can be activated
    // again.
    gameObject()->SetActive(false);
}

}  // namespace GameMechBehaviours::MiniGames
