#include "services/devtwins/notification_manager.h"

#include "engine/core/statics.h"

namespace Development {
namespace {
bool s_initialized = false;
engine::Event<> s_initializedEvent;
ENGINE_STATIC_RESET([] {
    s_initialized = false;
    s_initializedEvent.Clear();
});
}  // namespace

void NotificationManager::Initialize() {
    s_initialized = true;
    s_initializedEvent.Raise();
}

bool NotificationManager::IsInitialized() const {
    return s_initialized;
}

engine::EventToken NotificationManager::AddInitialized(std::function<void()> handler,
                                                       const void* owner) {
    auto token = s_initializedEvent.Add(handler, owner);
    if (s_initialized && handler) handler();
    return token;
}

bool NotificationManager::RemoveInitialized(engine::EventToken token) {
    return s_initializedEvent.Remove(token);
}

}  // namespace Development
