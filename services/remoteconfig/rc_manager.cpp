#include "services/remoteconfig/rc_manager.h"

#include "engine/core/statics.h"
#include "engine/routine/routine.h"

ENGINE_REGISTER_COMPONENT(RCManager);

engine::Event<bool> RCManager::FetchingCompleted;

ENGINE_STATIC_RESET([] { RCManager::FetchingCompleted.Clear(); });

namespace {
engine::Routine CompleteNextFrame() {
    co_await engine::NextFrame();
    RCManager::FetchingCompleted.Raise(false);
}
}  // namespace

void RCManager::Initialize(const AppAttributes& attributes) {
    _clientSetup.appAttributes = attributes;
    _clientSetup.ApplyConfiguration(true);
    StartCoroutine(CompleteNextFrame());
}
