/*
 * Subtracts elapsed time and stores the zero before raising the end, so listeners read 0 and not a
 * negative remainder.
 */
#include "minigames/common/countdown_timer.h"

namespace GameMechBehaviours::MiniGames {

void CountdownTimer::Tick(float elapsedSeconds) {
    if (RemainingSeconds == 0.f) return;
    RemainingSeconds -= elapsedSeconds;
    CheckForTimerEnd();
}

void CountdownTimer::CheckForTimerEnd() {
    if (RemainingSeconds > 0.f) return;
    RemainingSeconds = 0.f;
    OnTimerEnd.Raise();
}

}  // namespace GameMechBehaviours::MiniGames
