#pragma once
// HospitalEscape: the player draws the escaper's way across each stage's floor plan, past the
// guards' radars, to the key and out of the door; after the last stage the level is won, and a
// catch opens the second-chance popup. The camera intro plays first; touches start when its
// closing animation event arrives.
#include <vector>

#include "core/levels/mini_game_manager.h"
#include "engine/content/reflect.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace GameMechBehaviours::MiniGames {

class HospitalEscapeInputManager;
class HospitalEscapeLevelManager;

class HospitalEscapeMinigameManager : public MiniGameManager {
    ENGINE_COMPONENT(HospitalEscapeMinigameManager)
public:
    static constexpr float kWinFinishDelay = 0.7f;

    HospitalEscapeMinigameManager() { _gameType = MiniGameTypes::HospitalEscape; }

    engine::Camera* MiniGameCamera() const override { return _camera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _canvas.get(); }
    bool HideRestartButton() const override { return false; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    void DisableCameraAnimator();
    void OnCaught();
    void OnFinish();

    HospitalEscapeLevelManager* CurrentLevel() const { return _currentLevel.get(); }
    HospitalEscapeInputManager* InputManager() const { return _inputManager.get(); }

    void OnDestroy() override;
    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override;
    void OnJustBeforeMiniGameDeActivated() override;
    void OnJustAfterMiniGameDeActivated() override {}

private:
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<HospitalEscapeInputManager> _inputManager;
    std::vector<engine::TemplateRef> _levelTemplates;
    engine::Ref<HospitalEscapeLevelManager> _currentLevel;
};

}  // namespace GameMechBehaviours::MiniGames
