#pragma once
// A scene-wide source of small timed routines. The routines are started by the caller on a
// component of its own, so they stop with that component's object.
#include <functional>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/routine/routine.h"

namespace Utilities {

class CoroutineManager : public engine::Script {
    ENGINE_COMPONENT(CoroutineManager)
public:
    struct DelayedWork {
        const float DelayInSeconds;
        const std::function<void()> Action;
    };

    // Made on first use, on an object named "CoroutineManager".
    static CoroutineManager* Instance();

    // Waits `duration` seconds of game time, at least one frame; the condition cuts it short.
    static engine::Routine WaitForSecondsCoroutine(
        float duration, std::function<bool()> interruptCondition = nullptr);
    // The action runs after the wait, also when the wait was cut short.
    static engine::Routine RunDelayedCoroutine(float delayInSeconds, std::function<void()> action,
                                               std::function<bool()> interruptCondition = nullptr);
    static engine::Routine RunDelayedInFramesCoroutine(std::function<void()> action,
                                                       int delayInFrames);
    static engine::Routine WaitForFramesCoroutine(int delayInFrames);
    // Calls lerpAction with 0 up to 1, a frame (or physics step) at a time, then 1 and
    // completedAction; an interrupt runs completedAction without the final call.
    static engine::Routine LerpCoroutine(std::function<void(float)> lerpAction,
                                         std::function<void()> completedAction,
                                         std::function<bool()> interruptCondition,
                                         float durationInSeconds, bool stepWithPhysics);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Utilities
