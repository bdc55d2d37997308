#pragma once
// CheaterInspector: the player looks around a room with the floating stick through a photo
// camera and photographs the targets while their own animation lets them be caught. Enough
// photos win the level; there is no way to lose.
#include "core/levels/mini_game_manager.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "minigames/cheaterinspector/cheater_inspector_gameplay.h"

namespace engine {
class Animator;
}

namespace GameMechBehaviours::MiniGames {

class CheaterInspector_Manager : public MiniGameManager {
    ENGINE_COMPONENT(CheaterInspector_Manager)
public:
    static constexpr float kFinishedTriggerDelay = 0.75f;
    static constexpr float kFinishDelay = 3.f;

    CheaterInspector_Manager() { _gameType = MiniGameTypes::CheaterInspector; }

    engine::Camera* MiniGameCamera() const override { return _miniGameCamera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _miniGameCanvas.get(); }
    bool HideRestartButton() const override { return true; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    void FinishGame();

    CheaterInspector_Gameplay* Gameplay() const { return _gameplay.get(); }

    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override {}
    void OnJustBeforeMiniGameDeActivated() override {}
    void OnJustAfterMiniGameDeActivated() override {}

private:
    engine::Ref<engine::Camera> _miniGameCamera;
    engine::Ref<engine::Canvas> _miniGameCanvas;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<CheaterInspector_Gameplay> _gameplay;
};

}  // namespace GameMechBehaviours::MiniGames
