/*
 * Runs the watcher's cycle of waiting and looking. A delayed call fires the look trigger, and
 * events from the animation then switch the vision box on and off and schedule the next look. The
 * cycle therefore continues only when the closing event arrives. At most one look is pending at a
 * time.
 */
#include "minigames/amazing/amazing_enemy.h"

#include "core/util/anim_event_trigger_detector.h"
#include "core/util/l_tween_extension.h"
#include "core/util/random.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(Amazing_Enemy);

void Amazing_Enemy::Reflect(engine::Fields& f) {
    f.Field("_animator", _animator);
    f.Field("_animEvent", _animEvent);
    f.Field("_collider", _collider);
}

void Amazing_Enemy::InitEnemy() {
    _suspecting = false;
    // InitEnemy may run again on the same object; the flag keeps the event from being handled
    // twice.
    if (auto* relay = _animEvent.get(); relay && !_subscribed) {
        relay->AnimEventOccured.Add(this, &Amazing_Enemy::EvaluateEvent);
        _subscribed = true;
    }
    StartLookingSequence(kFirstLookDelay + Utilities::Random::Range(0.f, kFirstLookSpread));
}

void Amazing_Enemy::OnDestroy() {
    if (auto* relay = _animEvent.get(); relay && _subscribed)
        relay->AnimEventOccured.Remove(this, &Amazing_Enemy::EvaluateEvent);
    _subscribed = false;
}

void Amazing_Enemy::StartLookingSequence(float delay) {
    // Replaces a look that is still waiting, so two never overlap.
    if (_tween) _tween->Cancel();
    _nextLookAt = engine::Time::time() + delay;
    // Bound to the watcher: it dies with its object, so a restart leaves no look behind.
    engine::Ref<Amazing_Enemy> self(this);
    _tween = Utilities::LTweenExtension::GetWrapped(
        engine::Tween::DelayedCall(gameObject(), delay,
                                   [self] {
                                       if (!self) return;
                                       // Cleared before the check below, so a look skipped for
                                       // suspicion also counts as no longer scheduled.
                                       self->_nextLookAt = -1;
                                       if (self->_suspecting) return;
                                       if (auto* a = self->_animator.get())
                                           a->SetTrigger("LookingHere");
                                   }),
        gameObject());
}

void Amazing_Enemy::EvaluateEvent(const std::string& value) {
    if (value == "Warning") {
        if (auto* box = _collider.get()) box->set_enabled(true);
        return;
    }
    // Any value other than "Warning" ends the look.
    StartLookingSequence(kNextLookDelay + Utilities::Random::Range(0.f, kNextLookSpread));
    if (auto* box = _collider.get()) box->set_enabled(false);
    _suspecting = false;
}

void Amazing_Enemy::Suspecting(bool value) {
    if (!value && _suspecting) {
        _suspecting = false;
        if (auto* a = _animator.get()) a->SetTrigger("Safe");
        // Scheduled here because a look that came due during the suspicion was skipped and left
        // nothing pending.
        StartLookingSequence(kNextLookDelay + Utilities::Random::Range(0.f, kNextLookSpread));
        return;
    }
    if (auto* a = _animator.get()) {
        // A look trigger not yet consumed would otherwise still play after the suspicion.
        a->ResetTrigger("LookingHere");
        a->SetTrigger("Suspect");
    }
    _suspecting = value;
}

}  // namespace GameMechBehaviours::MiniGames
