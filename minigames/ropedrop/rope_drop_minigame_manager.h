#pragma once
// RopeDrop: the climber goes down a building's wall on a rope, swinging out while the finger is
// held; obstacles end the attempt (the second-chance popup opens when his fall animation ends),
// clothes dress him and the finish line at the bottom wins. The camera's opening animation runs
// first; nothing counts before it ends.
#include <vector>

#include "core/game/easy_tutorial_handler.h"
#include "core/levels/mini_game_manager.h"
#include "engine/content/reflect.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace GameMechBehaviours::MiniGames {

class RopeDropCamera;
class RopeDropCharacter;
class RopeDropInput;
class RopeDropLevelData;

class RopeDropMinigameManager : public MiniGameManager {
    ENGINE_COMPONENT(RopeDropMinigameManager)
public:
    static constexpr float kWinFinishDelay = 1.6666666f;
    static constexpr float kTutorialDelay = 1.f;

    RopeDropMinigameManager() {
        _gameType = MiniGameTypes::RopeEscape;
        _hasFailScreen = true;
    }

    engine::Camera* MiniGameCamera() const override { return _camera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _canvas.get(); }
    bool HideRestartButton() const override { return true; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    RopeDropLevelData* CurrentLevel() const;
    RopeDropCharacter* Character() const;
    RopeDropCamera* RopeCamera() const;
    RopeDropInput* InputManager() const;

    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override;
    void OnJustBeforeMiniGameDeActivated() override;
    void OnJustAfterMiniGameDeActivated() override {}

private:
    void OnCameraStartAnimFinished();
    void OnDied();
    void OnDiedFinished();
    void OnWon();
    void OnWonFinished() {}
    void OnCloseTuto();
    void TakeRig();

    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<RopeDropInput> _inputManager;
    std::vector<engine::TemplateRef> _levels;
    engine::Ref<RopeDropLevelData> _currentLevel;
    engine::Ref<RopeDropCharacter> _character;
    engine::Ref<RopeDropCamera> _ropeCamera;
    engine::Ref<Tutorial::EasyTutorialHandler> _tuto;
};

}  // namespace GameMechBehaviours::MiniGames
