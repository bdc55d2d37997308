#pragma once
// The countdown's face: a radial bar filled by the share of time left and a label of the
// seconds left, " 07.50" style (a space, at least two integer digits, two decimals). A timer
// with no duration shows an empty bar rather than 0/0.
#include <string>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "minigames/common/timer_behaviour_base.h"

namespace GameMechBehaviours::MiniGames {

class CountdownViewBase : public engine::Script {
public:
    // " {0: 00.00}" of the seconds.
    static std::string FormatSeconds(float seconds);
    // Remaining over duration, 0 without a duration.
    static float FillOf(float remaining, float duration);

    // After the timer's own update, so the view shows this frame's count.
    void LateUpdate() override;

    void Reflect(engine::Fields& f) override;

protected:
    engine::Ref<TimerBehaviourBase> _timerBehaviour;
    engine::Ref<engine::Image> _circularBar;
    engine::Ref<engine::Text> _timerText;
};

}  // namespace GameMechBehaviours::MiniGames
