#pragma once
// Screens subscribe to class-wide events for the life of the game. A screen's object can still be
// destroyed (a scene unloaded, a test torn down) while the event lives on, so such handlers hold
// the screen by handle and do nothing once it is gone. RemoveOwner(screen) drops them.
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace UI {

template <typename C, typename R, typename... P, typename... Args>
engine::EventToken SubscribeGuarded(engine::Event<Args...>& event, C* self, R (C::*method)(P...)) {
    engine::Ref<C> handle(self);
    return event.Add(
        [handle, method](Args... args) {
            if (C* target = handle.get()) (target->*method)(args...);
        },
        self);
}

}  // namespace UI
