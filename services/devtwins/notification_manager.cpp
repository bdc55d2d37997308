/*
 * Gives the production stub's logic one file-level state, which instances share, so a later
 * instance sees an earlier one's initialisation.
 */
#include "services/devtwins/notification_manager.h"

#include "engine/core/statics.h"

namespace Development {
namespace {
NotificationStub::State s_state;
ENGINE_STATIC_RESET([] { s_state.Reset(); });
}  // namespace

NotificationManager::NotificationManager() : NotificationStub(s_state) {}

}  // namespace Development
