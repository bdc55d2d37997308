#pragma once
// A countdown component: it makes its timer when it starts and ticks it on game time while it
// runs. The scene binds what its end and its last-remaining moment do; the last-remaining event
// fires at most once in the component's life, on the first tick at or below the threshold.
#include <memory>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "minigames/common/countdown_timer.h"
#include "minigames/common/scene_event.h"

namespace GameMechBehaviours::MiniGames {

class TimerBehaviourBase : public engine::Script {
public:
    // The remaining seconds as of the last update.
    float TimesRemaining = 0.f;
    float Duration = 0.f;
    float LastRemaining = 0.f;

    void Start() override;
    void Update() override;

    void Set(bool val) { _run = val; }
    void DestroyTimer();
    void HandleTimerEnd();

    bool running() const { return _run; }
    CountdownTimer* timer() const { return _timer.get(); }
    SceneEvent& onTimerEnd() { return _onTimerEnd; }
    SceneEvent& onLastRemaining() { return _onLastRemaining; }

    void Reflect(engine::Fields& f) override;

protected:
    // A copy whose countdown waits for its own start operation says false.
    virtual bool RunsFromStart() const { return true; }
    // The copy's own timer type.
    virtual std::unique_ptr<CountdownTimer> MakeTimer(float duration) const {
        return std::make_unique<CountdownTimer>(duration);
    }

    SceneEvent _onTimerEnd;
    SceneEvent _onLastRemaining;
    std::unique_ptr<CountdownTimer> _timer;
    bool _run = false;
    bool _onRemaining = false;
};

}  // namespace GameMechBehaviours::MiniGames
