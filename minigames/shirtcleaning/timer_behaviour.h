#pragma once
// ShirtCleaning's countdown: it runs from its start, and the scene binds its end to the loss.
#include <memory>

#include "minigames/common/timer_behaviour_base.h"
#include "minigames/shirtcleaning/timer.h"

namespace GameMechBehaviours::MiniGames {

class TimerBehaviour : public TimerBehaviourBase {
    ENGINE_COMPONENT(TimerBehaviour)
public:
    static void RegisterOperations(engine::Operations<TimerBehaviour>& ops);

protected:
    std::unique_ptr<CountdownTimer> MakeTimer(float duration) const override {
        return std::make_unique<Timer>(duration);
    }
};

}  // namespace GameMechBehaviours::MiniGames
