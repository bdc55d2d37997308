#pragma once
// NotTheFather: a paternity test on a clipboard. The manager only hands activation to the
// scene's controller, which runs the level, and finishes as a success when the controller says.
#include "core/levels/mini_game_manager.h"
#include "engine/content/reflect.h"
#include "minigames/notthefather/not_the_father_controller.h"

namespace GameMechBehaviours::MiniGames {

class NotTheFatherMiniGameManager : public MiniGameManager {
    ENGINE_COMPONENT(NotTheFatherMiniGameManager)
public:
    engine::Camera* MiniGameCamera() const override;
    engine::Canvas* MiniGameCanvas() const override;
    bool HideRestartButton() const override { return true; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    void FinishFromController(float delay);

    NotTheFatherController* Controller() const { return _controller.get(); }
    int LevelIndex() const { return _levelIndex; }

    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override;
    void OnJustBeforeMiniGameDeActivated() override;
    void OnJustAfterMiniGameDeActivated() override {}
    void HandleRewardedObject(bool) override {}

private:
    engine::Ref<NotTheFatherController> _controller;
    int _levelIndex = 0;
};

}  // namespace GameMechBehaviours::MiniGames
