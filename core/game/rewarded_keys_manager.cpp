#include "core/game/rewarded_keys_manager.h"

#include "core/levels/level_manager.h"
#include "engine/core/statics.h"
#include "engine/prefs/player_prefs.h"

namespace Managers {

ENGINE_REGISTER_COMPONENT(RewardedKeysManager);

engine::Event<> RewardedKeysManager::BubblePopped;
engine::Event<> RewardedKeysManager::RewardedGameOpening;
engine::Event<> RewardedKeysManager::RewardedGameOpened;
engine::Event<> RewardedKeysManager::RewardedGameClosed;

namespace {
engine::Ref<RewardedKeysManager>& Instance_() {
    static engine::Ref<RewardedKeysManager> instance;
    return instance;
}
ENGINE_STATIC_RESET([] {
    Instance_().reset();
    RewardedKeysManager::BubblePopped.Clear();
    RewardedKeysManager::RewardedGameOpening.Clear();
    RewardedKeysManager::RewardedGameOpened.Clear();
    RewardedKeysManager::RewardedGameClosed.Clear();
});
}  // namespace

RewardedKeysManager* RewardedKeysManager::Instance() {
    return Instance_().get();
}

void RewardedKeysManager::Initialize() {
    Instance_() = this;
    LevelManager::LevelSessionCompleted.Add(this, &RewardedKeysManager::OnLevelSessionCompleted);
}

void RewardedKeysManager::OnLevelSessionCompleted(const std::any&) {
    engine::PlayerPrefs::SetInt(kThisLevelCollectedKeyCountKey, 0);
}

}  // namespace Managers
