#include "core/game/rewarded_keys_manager.h"

#include "core/game/game_manager.h"
#include "core/levels/level_manager.h"
#include "core/levels/mini_game_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/meta_services/floating3d_rewarded_key_bubble_overlay_ui.h"
#include "core/ui/ui_manager.h"
#include "engine/core/statics.h"
#include "engine/prefs/player_prefs.h"

namespace Managers {

ENGINE_REGISTER_COMPONENT(RewardedKeysManager);

engine::Event<> RewardedKeysManager::BubblePopped;
engine::Event<> RewardedKeysManager::RewardedGameOpening;
engine::Event<> RewardedKeysManager::RewardedGameOpened;
engine::Event<> RewardedKeysManager::RewardedGameClosed;
engine::Event<ChestOpeningMetaMiniGameManager*> RewardedKeysManager::ChestMiniGameOpening;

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
    RewardedKeysManager::ChestMiniGameOpening.Clear();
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

namespace Managers {

bool RewardedKeysManager::IsThisLevelCollected() {
    return engine::PlayerPrefs::GetInt(kThisLevelCollectedKeyCountKey, 0) > 0;
}

bool RewardedKeysManager::ThisLevelHasKeys() {
    auto* session = LevelManager::Session();
    auto* miniGame = MiniGameSystemManager::CurrentMiniGameManager();
    return session && session->IsKeyUsingLevel() && miniGame &&
           !miniGame->HasOwnKeyCollectionImplementation() && !IsThisLevelCollected();
}

void RewardedKeysManager::CheckKeysAndDo(std::function<void()> onChecked) {
    if (Instance() && ThisLevelHasKeys() && GameManager::Initialized()) {
        if (auto* ui = GameManager::UIManager())
            if (auto* bubble = ui->GetOverlayUI<UI::Overlays::Floating3DRewardedKeyBubbleOverlayUI>(
                    OverlayTypes::Floating3DRewardedKeyOverlayUI))
                bubble->PopIfNotPopped();
    }
    if (onChecked) onChecked();
}

void RewardedKeysManager::ReopenKeyLayer() {
    if (!ThisLevelHasKeys() || !GameManager::Initialized()) return;
    if (auto* ui = GameManager::UIManager())
        ui->OpenOverlay(OverlayTypes::Floating3DRewardedKeyOverlayUI);
}

}  // namespace Managers
