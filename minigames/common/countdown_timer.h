#pragma once
// The plain timer under a countdown: seconds left, ticked down by its owner, ending once.
// A tick that overshoots leaves exactly 0, and a timer at exactly 0 never ends again (so one
// made with 0 seconds never ends at all).
#include "engine/core/event.h"

namespace GameMechBehaviours::MiniGames {

class CountdownTimer {
public:
    explicit CountdownTimer(float duration) : RemainingSeconds(duration) {}
    virtual ~CountdownTimer() = default;

    float RemainingSeconds;
    engine::Event<> OnTimerEnd;

    void Tick(float elapsedSeconds);
    // At or below 0: holds 0 and raises the end.
    void CheckForTimerEnd();
};

}  // namespace GameMechBehaviours::MiniGames
