/*
 * Keeps a ready flag and its listeners in the State given at construction, so objects that share a
 * State act as one.
 */
#include "services/boot/notification_stub.h"

void NotificationStub::State::Reset() {
    initialized = false;
    initializedEvent.Clear();
}

void NotificationStub::Initialize() {
    // Set before raising, so a listener that asks IsInitialized gets true.
    state_->initialized = true;
    state_->initializedEvent.Raise();
}

bool NotificationStub::IsInitialized() const {
    return state_->initialized;
}

engine::EventToken NotificationStub::AddInitialized(std::function<void()> handler,
                                                    const void* owner) {
    // The handler is copied in, not moved, because the next line may still call it.
    auto token = state_->initializedEvent.Add(handler, owner);
    if (state_->initialized && handler) handler();
    return token;
}

bool NotificationStub::RemoveInitialized(engine::EventToken token) {
    return state_->initializedEvent.Remove(token);
}
