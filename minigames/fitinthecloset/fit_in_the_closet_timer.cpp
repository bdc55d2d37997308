/*
 * Counts the time down and redraws the bar, the icon and the label from it in each ticking frame.
 * StartTimer refills the time and sets the flag that lets Update work. The widgets are optional,
 * and the countdown runs without them.
 */
#include "minigames/fitinthecloset/fit_in_the_closet_timer.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

ENGINE_REGISTER_COMPONENT(FitInTheClosetTimer);

namespace {
std::string Whole(float seconds) {
    // Truncation drops the fraction, so 9.98 shows as 9 and everything between 0 and 1 as 0.
    return std::to_string(static_cast<long long>(std::trunc(seconds)));
}
}  // namespace

void FitInTheClosetTimer::Reflect(engine::Fields& f) {
    f.Field("_angryMan", _angryMan);
    f.Field("_scaredManImage", _scaredManImage);
    f.Field("_countdownBar", _countdownBar);
    f.Field("_timerText", _timerText);
    f.Field("Animator", Animator);
    f.Field("TimeLimit", TimeLimit);
}

void FitInTheClosetTimer::Initialize(engine::Sprite* scaredSprite) {
    if (auto* image = _scaredManImage.get()) image->set_sprite(scaredSprite);
}

void FitInTheClosetTimer::StartTimer() {
    _timeRemaining = TimeLimit;
    if (auto* text = _timerText.get()) text->set_text(Whole(TimeLimit));
    IsTimeTicking = true;
}

float FitInTheClosetTimer::Share() const {
    return TimeLimit > 0.f ? _timeRemaining / TimeLimit : 0.f;
}

void FitInTheClosetTimer::Update() {
    if (!IsTimeTicking) return;
    // A new slide begins only when the last one has ended, so tweens on the icon do not pile up.
    if (auto* icon = _angryMan.get(); icon && !engine::Tween::IsTweening(icon->gameObject())) {
        // Linear between the two ends: with half the time left, x is -260 + 612 x 0.5 = 46.
        const float x = kAngryManAtZero + (kAngryManAtFull - kAngryManAtZero) * Share();
        engine::Tween::AnchoredPosition(icon->gameObject(), {x, icon->anchoredPosition().y},
                                        kAngryManSeconds);
    }
    if (auto* bar = _countdownBar.get()) bar->set_fillAmount(Share());
    if (auto* text = _timerText.get()) text->set_text(Whole(_timeRemaining) + "s");
    _timeRemaining -= engine::Time::deltaTime();
    if (_timeRemaining < 0.f) {
        OnTimesUp.Raise();
        IsTimeTicking = false;
    }
}

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
