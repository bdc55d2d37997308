#pragma once
// BlockTheBaby: contacts on a phone start sending messages one after another, and the player
// blocks each by tapping its line before its bar fills. A message that gets through costs a
// heart; the third exploded heart, or a miss of the last outstanding message, loses the level,
// and blocking every message that is left wins it.
#include <vector>

#include "core/levels/mini_game_manager.h"
#include "engine/content/reflect.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "minigames/blockthebaby/block_the_baby_level_controller.h"

namespace MiniGames::BlocktheBaby_Minigame::BlocktheBaby_Scripts {

class BlockTheBabyMinigameManager : public GameMechBehaviours::MiniGames::MiniGameManager {
    ENGINE_COMPONENT(BlockTheBabyMinigameManager)
public:
    static constexpr float kCanvasFadeSeconds = 0.5f;
    static constexpr float kWinFinishDelay = 1.5f;
    static constexpr float kLossPopupDelay = 1.5f;

    BlockTheBabyMinigameManager() { _gameType = MiniGameTypes::BlockTheBaby; }

    // The manager built last.
    static BlockTheBabyMinigameManager* Instance();

    engine::Camera* MiniGameCamera() const override { return _camera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _canvas.get(); }
    bool HideRestartButton() const override { return true; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    // Shows the result and ends the minigame, once.
    void Finish(bool isWin);

    BlockTheBabyLevelController* CurrentLevel() const { return _currentLevel.get(); }
    bool gameFinished() const { return _gameFinished; }

    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override {}
    void OnJustBeforeMiniGameDeActivated() override;
    void OnJustAfterMiniGameDeActivated() override {}

private:
    std::vector<engine::TemplateRef> _levels;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Canvas> _canvas;
    bool _gameFinished = false;
    engine::Ref<LevelCompletedAnimationController> _currentAnimationController;
    engine::Ref<BlockTheBabyLevelController> _currentLevel;
};

}  // namespace MiniGames::BlocktheBaby_Minigame::BlocktheBaby_Scripts
