/*
 * Gives all production notification managers one shared state, which a static reset empties.
 */
#include "services/boot/notification_manager.h"

#include "engine/core/statics.h"

namespace {
NotificationStub::State s_state;
ENGINE_STATIC_RESET([] { s_state.Reset(); });
}  // namespace

NotificationManager::NotificationManager() : NotificationStub(s_state) {}
