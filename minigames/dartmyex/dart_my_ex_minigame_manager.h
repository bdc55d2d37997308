#pragma once
// DartMyEx: darts thrown at a board with the ex's picture on it. Every picture hit scores 250;
// at 1750 the next dart is a fire dart and throwing it wins, hit or miss. There is no loss.
#include "core/levels/mini_game_manager.h"
#include "engine/content/reflect.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace GameMechBehaviours::MiniGames {

class DartController;

class DartMyExMinigameManager : public MiniGameManager {
    ENGINE_COMPONENT(DartMyExMinigameManager)
public:
    static constexpr float kWinFinishDelay = 2.f;
    static constexpr float kFinishParticleDelay = 0.5f;

    DartMyExMinigameManager() { _gameType = MiniGameTypes::DartMyEx; }

    // The manager about to be activated last; null once it is gone.
    static DartMyExMinigameManager* Instance();

    engine::Camera* MiniGameCamera() const override { return _camera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _canvas.get(); }
    bool HideRestartButton() const override { return false; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    void Finish(bool isWin);
    // Starts the final stage without the score (scene binding).
    void ExamineFinalStage();

    DartController* dartController() const { return _dartController.get(); }
    engine::GameObject* finishParticle() const { return _finishParticle.get(); }

    static void RegisterOperations(engine::Operations<DartMyExMinigameManager>& ops);
    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override {}
    void OnJustBeforeMiniGameDeActivated() override;
    void OnJustAfterMiniGameDeActivated() override {}

private:
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<DartController> _dartController;
    engine::Ref<engine::GameObject> _finishParticle;
};

}  // namespace GameMechBehaviours::MiniGames
