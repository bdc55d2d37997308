#pragma once
// StealthMaster: a top-down sneak. The thief steers with the floating stick through a house,
// takes the key and walks out of the door, while officers patrol with radar cones; a lifted
// finger turns him into a statue that no cone sees and that turns an officer back. Being seen
// walking or standing opens the second-chance popup. The level index picks one authored house.
#include <memory>
#include <vector>

#include "core/levels/mini_game_manager.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "minigames/stealthmaster/stealth_level_manager.h"

namespace Utilities {
class TweenWrapper;
}

namespace GameMechBehaviours::MiniGames {

class StealthMasterMiniGameManager : public MiniGameManager {
    ENGINE_COMPONENT(StealthMasterMiniGameManager)
public:
    static constexpr float kWinFinishDelay = 1.5f;
    static constexpr float kBustedPopupDelay = 2.5f;

    StealthMasterMiniGameManager() { _gameType = MiniGameTypes::StealthMaster; }

    // The running manager, set when it is activated; null before and once it is gone.
    static StealthMasterMiniGameManager* Instance();

    engine::Camera* MiniGameCamera() const override { return _stealthMasterCamera.get(); }
    // Its own canvas: read through Instance it would be empty before activation and another
    // manager's after a restart.
    engine::Canvas* MiniGameCanvas() const override { return _stealthMasterCanvas.get(); }
    bool HideRestartButton() const override { return true; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    void PlayerWin();
    void PlayerBusted();
    void FinishGame(bool isSuccess, float delay);
    // Coins carry no score.
    void TakeCoin() {}

    StealthLevelManager* currentLevel() const { return _currentLevel.get(); }
    const std::vector<engine::Ref<StealthLevelManager>>& levelsList() const { return _levelsList; }
    engine::GameObject* tutorialAnimator() const { return _tutorialAnimator.get(); }

    void OnDestroy() override;
    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override {}
    void OnJustBeforeMiniGameDeActivated() override;
    void OnJustAfterMiniGameDeActivated() override {}

private:
    engine::Ref<engine::Camera> _stealthMasterCamera;
    engine::Ref<engine::Canvas> _stealthMasterCanvas;
    engine::Ref<engine::GameObject> _tutorialAnimator;
    std::vector<engine::Ref<StealthLevelManager>> _levelsList;
    engine::Ref<StealthLevelManager> _currentLevel;
    std::shared_ptr<Utilities::TweenWrapper> _popupTween;
};

}  // namespace GameMechBehaviours::MiniGames
