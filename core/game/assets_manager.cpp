/*
 * Keeps one static reference to the current AssetsManager; a later SetInstance or Initialize
 * replaces the earlier object, and a static reset leaves the reference empty.
 */
#include "core/game/assets_manager.h"

#include "engine/core/statics.h"

namespace Managers {

ENGINE_REGISTER_COMPONENT(AssetsManager);

namespace {
engine::Ref<AssetsManager>& Instance_() {
    static engine::Ref<AssetsManager> instance;
    return instance;
}
ENGINE_STATIC_RESET([] { Instance_().reset(); });
}  // namespace

AssetsManager* AssetsManager::Instance() {
    return Instance_().get();
}
void AssetsManager::SetInstance(AssetsManager* manager) {
    Instance_() = manager;
}
void AssetsManager::Initialize() {
    SetInstance(this);
}

}  // namespace Managers
