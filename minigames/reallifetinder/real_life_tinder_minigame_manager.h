#pragma once
// RealLifeTinder: a queue of people, and each swipe (right for fun, up to marry, left for the
// trash) sends the one in front off and steps the queue forward. Sending off the last one wins;
// there is no way to lose. The selected rewarded item, not the level index, picks the queue.
#include "core/levels/mini_game_manager.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "minigames/reallifetinder/real_life_tinder_gameplay.h"

namespace GameMechBehaviours::MiniGames {

class RealLifeTinder_MinigameManager : public MiniGameManager {
    ENGINE_COMPONENT(RealLifeTinder_MinigameManager)
public:
    static constexpr float kFinishDelay = 0.5f;

    RealLifeTinder_MinigameManager() { _gameType = MiniGameTypes::RealLifeTinder; }

    engine::Camera* MiniGameCamera() const override { return _miniGameCamera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _miniGameCanvas.get(); }
    bool HideRestartButton() const override { return true; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    void FinishGame();

    RealLifeTinder_Gameplay* Gameplay() const { return _gameplay.get(); }
    int SelectedIndex() const { return _selectedIndex; }

    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override;
    void OnJustBeforeMiniGameDeActivated() override {}
    void OnJustAfterMiniGameDeActivated() override {}
    void HandleRewardedObject(bool rewardedWatched) override;

private:
    engine::Ref<engine::Camera> _miniGameCamera;
    engine::Ref<engine::Canvas> _miniGameCanvas;
    int _selectedIndex = 0;
    engine::Ref<RealLifeTinder_Gameplay> _gameplay;
};

}  // namespace GameMechBehaviours::MiniGames
