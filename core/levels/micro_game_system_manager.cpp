#include "core/levels/micro_game_system_manager.h"

#include "core/game/game_config.h"
#include "engine/core/statics.h"

namespace Managers {

ENGINE_REGISTER_COMPONENT(MicroGameSystemManager);

namespace {
engine::Ref<MicroGameSystemManager>& Instance_() {
    static engine::Ref<MicroGameSystemManager> instance;
    return instance;
}
ENGINE_STATIC_RESET([] { Instance_().reset(); });
}  // namespace

MicroGameSystemManager* MicroGameSystemManager::Instance() {
    return Instance_().get();
}

void MicroGameSystemManager::Initialize(const MicroGamesPrefabList& list) {
    Instance_() = this;
    _microGamePrefabs = list.MicroGamePrefabs;
    const size_t levels = GameConfig::LevelOrder().size();
    if (GameConfig::FrontMicroGameOrder().empty())
        GameConfig::SetFrontMicroGameOrder(std::vector<int>(levels, -1));
    if (GameConfig::EndMicroGameOrder().empty())
        GameConfig::SetEndMicroGameOrder(std::vector<int>(levels, -1));
}

}  // namespace Managers
