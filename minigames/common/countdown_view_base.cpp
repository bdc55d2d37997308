/*
 * Polls the timer once per frame and pushes its count into whichever of the bar and label are set;
 * without a timer both keep what they last showed.
 */
#include "minigames/common/countdown_view_base.h"

#include <fmt/format.h>

#include "engine/content/reflect.h"

namespace GameMechBehaviours::MiniGames {

std::string CountdownViewBase::FormatSeconds(float seconds) {
    // A negative zero would print a sign the format has no place for.
    if (seconds == 0.f) seconds = 0.f;
    // The width of 5 counts the point and decimals, so 7.5 is padded to 07.50.
    return fmt::format(" {:05.2f}", seconds);
}

float CountdownViewBase::FillOf(float remaining, float duration) {
    // Written as a negation so that a NaN duration also yields 0.
    if (!(duration > 0.f)) return 0.f;
    return remaining / duration;
}

void CountdownViewBase::Reflect(engine::Fields& f) {
    f.Field("_timerBehaviour", _timerBehaviour);
    f.Field("_circularBar", _circularBar);
    f.Field("_timerText", _timerText);
}

void CountdownViewBase::LateUpdate() {
    TimerBehaviourBase* timer = _timerBehaviour.get();
    if (!timer) return;
    if (_circularBar) _circularBar->set_fillAmount(FillOf(timer->TimesRemaining, timer->Duration));
    if (_timerText) _timerText->set_text(FormatSeconds(timer->TimesRemaining));
}

}  // namespace GameMechBehaviours::MiniGames
