/*
 * Runs a countdown timer from the component's updates, copies its remaining time out and fires the
 * scene's events.
 */
#include "minigames/common/timer_behaviour_base.h"

#include "engine/content/reflect.h"
#include "engine/core/world.h"

namespace GameMechBehaviours::MiniGames {

void TimerBehaviourBase::Reflect(engine::Fields& f) {
    f.Field("Duration", Duration);
    f.Field("LastRemaining", LastRemaining);
    f.Field("_onTimerEnd", _onTimerEnd.bindings);
    f.Field("_onLastRemaining", _onLastRemaining.bindings);
}

void TimerBehaviourBase::Start() {
    _timer = MakeTimer(Duration);
    TimesRemaining = _timer->RemainingSeconds;
    _timer->OnTimerEnd.Add([this] { HandleTimerEnd(); }, this);
    // Overwrites whatever Set stored before Start.
    _run = RunsFromStart();
}

void TimerBehaviourBase::Update() {
    if (!_run || !_timer) return;
    _timer->Tick(engine::Time::deltaTime());
    TimesRemaining = _timer->RemainingSeconds;
    // With a threshold of 3, a tick from 3.01 to 2.99 fires the event; the flag, set before the
    // call, stops later ticks repeating it.
    if (TimesRemaining <= LastRemaining && !_onRemaining) {
        _onRemaining = true;
        _onLastRemaining.Invoke();
    }
}

// Removes this component, not its object.
void TimerBehaviourBase::DestroyTimer() {
    engine::Destroy(this);
}

void TimerBehaviourBase::HandleTimerEnd() {
    _onTimerEnd.Invoke();
    _run = false;
}

}  // namespace GameMechBehaviours::MiniGames
