/*
 * Supplies timed waits, delayed actions and a 0-to-1 ramp as routines, and keeps one shared
 * component. The routines are static and use none of the component's state. One slot holds the
 * shared component: Awake claims it, OnDestroy and the statics reset empty it, and Instance fills
 * it on demand.
 */
#include "core/util/coroutine_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"

namespace Utilities {

ENGINE_REGISTER_COMPONENT(CoroutineManager);

namespace {
engine::Ref<CoroutineManager>& Instance_() {
    static engine::Ref<CoroutineManager> instance;
    return instance;
}
ENGINE_STATIC_RESET([] { Instance_().reset(); });
}  // namespace

CoroutineManager* CoroutineManager::Instance() {
    // Create does not store the result itself: the new component's Awake puts it in the slot,
    // which the return then reads.
    if (!Instance_())
        engine::GameObject::Create("CoroutineManager")->AddComponent<CoroutineManager>();
    return Instance_().get();
}

void CoroutineManager::Awake() {
    // A second component removes its whole object, and returns so that the first keeps the slot.
    if (Instance_() && Instance_().get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance_() = this;
}

void CoroutineManager::OnDestroy() {
    // Only the holder empties the slot; a duplicate being destroyed must leave it alone.
    if (Instance_().get() == this) Instance_().reset();
}

engine::Routine CoroutineManager::WaitForSecondsCoroutine(
    float duration, std::function<bool()> interruptCondition) {
    float elapsed = 0.f;
    do {
        // Time is added before the yield: with 0.25 s frames and a duration of 0.6, elapsed goes
        // 0.25, 0.5, 0.75, so the wait takes three frames.
        elapsed += engine::Time::deltaTime();
        if (interruptCondition && interruptCondition()) co_return;
        co_await engine::NextFrame();
    } while (elapsed < duration);
}

engine::Routine CoroutineManager::RunDelayedCoroutine(float delayInSeconds,
                                                      std::function<void()> action,
                                                      std::function<bool()> interruptCondition) {
    co_await WaitForSecondsCoroutine(delayInSeconds, std::move(interruptCondition));
    if (action) action();
}

engine::Routine CoroutineManager::RunDelayedInFramesCoroutine(std::function<void()> action,
                                                              int delayInFrames) {
    // A count of 0 or less never yields, so the action runs as soon as the routine starts.
    for (int i = 0; i < delayInFrames; ++i) co_await engine::NextFrame();
    if (action) action();
}

engine::Routine CoroutineManager::WaitForFramesCoroutine(int delayInFrames) {
    for (int i = 0; i < delayInFrames; ++i) co_await engine::NextFrame();
}

engine::Routine CoroutineManager::LerpCoroutine(std::function<void(float)> lerpAction,
                                                std::function<void()> completedAction,
                                                std::function<bool()> interruptCondition,
                                                float durationInSeconds, bool stepWithPhysics) {
    if (!lerpAction) {
        engine::Log::Error("LerpCoroutine --> lerpAction cannot be null!");
        co_return;
    }
    float value = 0.f;
    // A zero or negative duration skips the loop, and with it the division, and goes straight to
    // the final call.
    if (durationInSeconds > 0.f) {
        while (value < 1.f) {
            if (interruptCondition && interruptCondition()) {
                if (completedAction) completedAction();
                co_return;
            }
            lerpAction(value);
            const float step =
                stepWithPhysics ? engine::Time::fixedDeltaTime() : engine::Time::deltaTime();
            value += step / durationInSeconds;
            if (stepWithPhysics)
                co_await engine::WaitForFixedUpdate();
            else
                co_await engine::NextFrame();
        }
    }
    // The loop passes only values below 1, so an overshoot such as 1.1 never reaches the action
    // and the end is exact.
    lerpAction(1.f);
    if (completedAction) completedAction();
}

}  // namespace Utilities
