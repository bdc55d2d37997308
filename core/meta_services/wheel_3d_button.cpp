/*
 * Drives a button through animator triggers and offers helpers that run a callback at a point in
 * an animation. Activate finds the animator and the event relay, shows the object and opens it;
 * Deactivate only starts the closing, and OnAnimEvent hides the object when the animation reports
 * its end. A press counts while _enabled is set and clears it. The helpers share StartState, which
 * begins a state, and AfterState, a coroutine that waits for it.
 */
#include "core/meta_services/wheel_3d_button.h"

#include "core/util/anim_event_trigger_detector.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/routine/routine.h"

namespace GameMechBehaviours::MicroGames {

ENGINE_REGISTER_COMPONENT(Wheel3DButton);

namespace {
constexpr const char* kDirection = "Direction";

// Returns false without touching the animator when the state cannot be played, which tells the
// callers to run their callbacks themselves.
bool StartState(const std::string& name, engine::Animator* animator, float speed) {
    if (name.empty() || !animator || !animator->HasState(0, name)) return false;
    if (animator->HasParameter(kDirection)) animator->SetFloat(kDirection, speed);
    animator->Play(name, 0, 0.f);
    return true;
}

// The arguments are taken by value because the coroutine outlives the call that started it. If the
// animator is destroyed before its length is read, the length counts as 0 and action still runs.
engine::Routine AfterState(engine::Ref<engine::Animator> animator, std::string name, float fraction,
                           std::function<void()> action) {
    auto isCurrent = [animator, name] {
        auto* a = animator.get();
        return !a || a->GetCurrentAnimatorStateInfo(0).IsName(name);
    };
    // The animator may still report the former state just after Play, and reading the length then
    // would time the wrong animation.
    co_await engine::WaitUntil(isCurrent);
    auto* a = animator.get();
    const float length = a ? a->GetCurrentAnimatorStateInfo(0).length : 0.f;
    co_await engine::WaitForSeconds(length * fraction);
    if (action) action();
}
}  // namespace

void Wheel3DButton::Activate() {
    _animator = GetComponent<engine::Animator>();
    _animEventTriggerDetector = GetComponent<Utilities::AnimEventTriggerDetector>();
    if (auto* relay = _animEventTriggerDetector.get()) {
        // Removing first keeps a single subscription however often Activate is called.
        relay->AnimEventOccured.Remove(this, &Wheel3DButton::OnAnimEvent);
        relay->AnimEventOccured.Add(this, &Wheel3DButton::OnAnimEvent);
    }
    gameObject()->SetActive(true);
    if (auto* anim = _animator.get()) anim->SetTrigger("Open");
}

void Wheel3DButton::Deactivate() {
    auto* anim = _animator.get();
    // Without an animation there is no "Closed" to wait for.
    if (!anim || !_animEventTriggerDetector) {
        gameObject()->SetActive(false);
        return;
    }
    anim->SetTrigger("Close");
}

void Wheel3DButton::OnAnimEvent(const std::string& eventKey) {
    if (eventKey == "Closed") gameObject()->SetActive(false);
}

void Wheel3DButton::OnObjectSelected(const engine::PointerEventData&) {
    if (!_enabled) return;
    // Cleared before the event is raised, so a listener that enables the button again is not
    // overruled afterwards.
    _enabled = false;
    if (auto* anim = _animator.get()) anim->SetTrigger("Spin");
    OnTurnClicked.Raise();
}

// Plays the press animation alone: no event is raised and _enabled stays as it is.
void Wheel3DButton::ButtonClicked() {
    if (auto* anim = _animator.get()) anim->SetTrigger("Spin");
}

void Wheel3DButton::PlayAnimationNamed(const std::string& name, engine::Animator* animator,
                                       std::function<void()> action, float speed) {
    if (!StartState(name, animator, speed)) {
        // A caller waiting for the animation goes on at once instead of waiting for a state that
        // will not play.
        if (action) action();
        return;
    }
    StartCoroutine(
        AfterState(engine::Ref<engine::Animator>(animator), name, 1.f, std::move(action)));
}

void Wheel3DButton::PlayAnimationNamed(const std::string& animationName, engine::Animator* animator,
                                       float animationPercentage,
                                       std::function<void()> onAnimationFinished,
                                       std::function<void()> onPercentageReached,
                                       float animationSpeed) {
    if (!StartState(animationName, animator, animationSpeed)) {
        if (onAnimationFinished) onAnimationFinished();
        if (onPercentageReached) onPercentageReached();
        return;
    }
    engine::Ref<engine::Animator> ref(animator);
    // Two separate coroutines time the same state from its start: for a length of 2 s and a
    // percentage of 0.25, onPercentageReached runs after 0.5 s and onAnimationFinished after 2 s.
    // The percentage is thus a fraction, with 1 as the whole length.
    StartCoroutine(
        AfterState(ref, animationName, animationPercentage, std::move(onPercentageReached)));
    StartCoroutine(AfterState(ref, animationName, 1.f, std::move(onAnimationFinished)));
}

}  // namespace GameMechBehaviours::MicroGames
