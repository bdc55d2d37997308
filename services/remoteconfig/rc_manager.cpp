#include "services/remoteconfig/rc_manager.h"

#include "engine/core/statics.h"

engine::Event<bool> RCManager::FetchingCompleted;

ENGINE_STATIC_RESET([] { RCManager::FetchingCompleted.Clear(); });
