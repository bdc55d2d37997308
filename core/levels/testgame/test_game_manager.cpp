/*
 * A minimal minigame for tests: it can be won or lost on command or by button, and it writes down
 * the hooks called on it. Activation opens it for play and connects the buttons, and deactivation
 * closes it again. Win and Lose do nothing outside that span.
 */
#include "core/levels/testgame/test_game_manager.h"

#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"

namespace GameMechBehaviours::MiniGames::TestGame {

ENGINE_REGISTER_COMPONENT(TestGameManager);

void TestGameManager::RegisterOperations(engine::Operations<TestGameManager>& ops) {
    ops.Add("Win", &TestGameManager::Win);
    ops.Add("Lose", &TestGameManager::Lose);
}

void TestGameManager::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_camera", _camera);
    f.Field("_canvas", _canvas);
    f.Field("_winButton", _winButton);
    f.Field("_loseButton", _loseButton);
    f.Field("_hideRestartButton", _hideRestartButton);
    f.Field("_hasOwnKeyCollection", _hasOwnKeyCollection);
    f.Field("_hasOwnRestartSystem", _hasOwnRestartSystem);
    f.Field("_finishDelay", _finishDelay);
    f.Field("_finishParameters", _finishParameters);
}

engine::Camera* TestGameManager::MiniGameCamera() const {
    return _camera.get();
}

engine::Canvas* TestGameManager::MiniGameCanvas() const {
    return _canvas.get();
}

void TestGameManager::Win() {
    if (!_played) return;
    FinishParameters parameters;
    if (!_finishParameters.empty()) {
        // The parameters stay unset when the template gives none, instead of becoming an empty
        // set.
        parameters.emplace();
        for (auto& [key, value] : _finishParameters) parameters->Add(key, value);
    }
    FinishMiniGame(true, _finishDelay, parameters);
}

void TestGameManager::Lose() {
    if (!_played) return;
    // A loss does not finish the minigame at once; the second-chance popup comes first.
    OpenRewardedPopup();
}

void TestGameManager::OnJustBeforeMiniGameActivated(int minigameLevelIndex) {
    _levelIndex = minigameLevelIndex;
    _hookCalls.push_back("BeforeActivated(" + std::to_string(minigameLevelIndex) + ")");
}

void TestGameManager::OnJustAfterMiniGameActivated() {
    _hookCalls.push_back("AfterActivated");
    // Set after activation, so a Win or Lose that comes earlier is ignored.
    _played = true;
    if (auto* b = _winButton.get()) {
        // Removing before adding keeps one listener per button if the same instance is activated
        // again; otherwise one click would call Win twice.
        b->onClick.RemoveListener(this, &TestGameManager::Win);
        b->onClick.AddListener(this, &TestGameManager::Win);
    }
    if (auto* b = _loseButton.get()) {
        b->onClick.RemoveListener(this, &TestGameManager::Lose);
        b->onClick.AddListener(this, &TestGameManager::Lose);
    }
}

void TestGameManager::OnJustBeforeMiniGameDeActivated() {
    _hookCalls.push_back("BeforeDeActivated");
    // Closed before deactivation begins, so a late click cannot finish a minigame that is going
    // away.
    _played = false;
}

void TestGameManager::OnJustAfterMiniGameDeActivated() {
    _hookCalls.push_back("AfterDeActivated");
}

void TestGameManager::HandleRewardedObject(bool rewardedWatched) {
    _hookCalls.push_back(std::string("RewardedObject(") + (rewardedWatched ? "true" : "false") +
                         ")");
}

}  // namespace GameMechBehaviours::MiniGames::TestGame
