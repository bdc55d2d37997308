#pragma once
// CameramanChase: the player runs after the mom with a camera along a fixed path, steering round
// the obstacles by dragging; a hit only makes him stumble and slow for a moment. Reaching the
// finish wins; the level cannot be lost. The camera he carries is the selected rewarded item.
#include "core/levels/mini_game_manager.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "minigames/cameramanchase/cameraman_chase_controller.h"

namespace GameMechBehaviours::MiniGames {

class CameramanChaseMiniGameManager : public MiniGameManager {
    ENGINE_COMPONENT(CameramanChaseMiniGameManager)
public:
    CameramanChaseMiniGameManager();

    engine::Camera* MiniGameCamera() const override;
    engine::Canvas* MiniGameCanvas() const override;
    bool HideRestartButton() const override { return true; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    CameramanChaseController* controller() const { return _cameramanChaseController.get(); }
    CameramanChaseLevel* currentLevel() const { return _currentLevel.get(); }

    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void HandleRewardedObject(bool rewardedWatched) override;
    void OnJustAfterMiniGameActivated() override;
    void OnJustBeforeMiniGameDeActivated() override;
    void OnJustAfterMiniGameDeActivated() override {}

private:
    void FinishFromController(float delay);

    engine::Ref<CameramanChaseController> _cameramanChaseController;
    engine::Ref<CameramanChaseLevel> _currentLevel;
};

}  // namespace GameMechBehaviours::MiniGames
