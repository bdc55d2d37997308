/*
 * Connects the gameplay object to the shared minigame life cycle. The finish handler is added
 * before activation, the selected item's index is stored, and after activation that index starts
 * the gameplay. When the gameplay raises GameFinished, the minigame ends as won after
 * kFinishDelay.
 */
#include "minigames/reallifetinder/real_life_tinder_minigame_manager.h"

#include "core/game/game_manager.h"
#include "core/game/rewarded_object_manager.h"
#include "engine/core/log.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(RealLifeTinder_MinigameManager);

void RealLifeTinder_MinigameManager::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_miniGameCamera", _miniGameCamera);
    f.Field("_miniGameCanvas", _miniGameCanvas);
    f.Field("_gameplay", _gameplay);
}

void RealLifeTinder_MinigameManager::OnJustBeforeMiniGameActivated(int) {
    if (auto* g = _gameplay.get())
        g->GameFinished.Add(this, &RealLifeTinder_MinigameManager::FinishGame);
}

void RealLifeTinder_MinigameManager::HandleRewardedObject(bool) {
    auto* items = GameManager::Initialized() ? GameManager::RewardedObjectManager() : nullptr;
    // Without a game manager or its item manager the index falls back to 0, the first queue.
    _selectedIndex = items ? items->GetSelectedItem(_gameType) : 0;
}

void RealLifeTinder_MinigameManager::OnJustAfterMiniGameActivated() {
    auto* g = _gameplay.get();
    if (!g) {
        engine::Log::Error("RealLifeTinder_MinigameManager: no gameplay to start");
        return;
    }
    g->InitGameplay(_selectedIndex);
}

void RealLifeTinder_MinigameManager::FinishGame() {
    FinishMiniGame(true, kFinishDelay);
}

}  // namespace GameMechBehaviours::MiniGames
