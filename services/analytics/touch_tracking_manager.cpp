/*
 * Polls the input once per Update and passes touch changes to listeners through two shared events,
 * which need no component instance to subscribe to.
 */
#include "services/analytics/touch_tracking_manager.h"

#include "engine/core/statics.h"
#include "engine/input/input.h"

ENGINE_REGISTER_COMPONENT(TouchTrackingManager);

namespace {
struct Events {
    engine::Event<int> down;
    engine::Event<int> up;
};
Events& E() {
    static Events e;
    return e;
}
// Drops every listener on a static reset, so none from before it is called afterwards.
ENGINE_STATIC_RESET([] {
    E().down.Clear();
    E().up.Clear();
});
}  // namespace

engine::Event<int>& TouchTrackingManager::TouchDownTracked() {
    return E().down;
}
engine::Event<int>& TouchTrackingManager::TouchUpTracked() {
    return E().up;
}

void TouchTrackingManager::Update() {
    // With two touches only index 1 is examined; the count check keeps index -1 from being asked
    // for.
    const int count = engine::Input::touchCount();
    if (count > 0 && engine::Input::GetTouch(count - 1).phase == engine::TouchPhase::Began)
        E().down.Raise(count);
    if (count > 0 && engine::Input::GetTouch(count - 1).phase == engine::TouchPhase::Ended)
        E().up.Raise(count);
}
