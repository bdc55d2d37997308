#pragma once
// The smallest playable minigame: a scene with a "Win" and a "Lose" button. Winning finishes
// after the authored delay with the authored analytics parameters; losing opens the second
// chance. Its flags come from the template, so one class serves every case the host has to
// handle (hidden restart button, own key collection, own restart system). It also keeps a log of
// the base's hook calls, which is what the host's tests read.
#include <map>
#include <string>
#include <vector>

#include "core/levels/mini_game_manager.h"

namespace engine {
class Button;
}

namespace GameMechBehaviours::MiniGames::TestGame {

class TestGameManager : public MiniGameManager {
    ENGINE_COMPONENT(TestGameManager)
public:
    engine::Camera* MiniGameCamera() const override;
    engine::Canvas* MiniGameCanvas() const override;
    bool HideRestartButton() const override { return _hideRestartButton; }
    bool HasOwnKeyCollectionImplementation() const override { return _hasOwnKeyCollection; }
    bool HasOwnRestartSystem() const override { return _hasOwnRestartSystem; }

    // The two buttons.
    void Win();
    void Lose();

    int LevelIndex() const { return _levelIndex; }
    // "BeforeActivated(2)", "RewardedObject(false)", "AfterActivated", "BeforeDeActivated",
    // "AfterDeActivated", in call order.
    const std::vector<std::string>& HookCalls() const { return _hookCalls; }

    static void RegisterOperations(engine::Operations<TestGameManager>& ops);
    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override;
    void OnJustBeforeMiniGameDeActivated() override;
    void OnJustAfterMiniGameDeActivated() override;
    void HandleRewardedObject(bool rewardedWatched) override;

private:
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::Button> _winButton;
    engine::Ref<engine::Button> _loseButton;
    bool _hideRestartButton = false;
    bool _hasOwnKeyCollection = false;
    bool _hasOwnRestartSystem = false;
    float _finishDelay = 0.5f;
    std::map<std::string, std::string> _finishParameters;

    int _levelIndex = -1;
    bool _played = false;
    std::vector<std::string> _hookCalls;
};

}  // namespace GameMechBehaviours::MiniGames::TestGame
