#pragma once
// DodgeThief: a thief runs (or drops on a rope) through laser obstacles to a vault. At each
// obstacle the game slows down while the player drags the thief's limbs into the gaps between
// the beams; a limb in a beam gets the thief caught and opens the second chance, the vault wins.
#include <vector>

#include "core/levels/mini_game_manager.h"
#include "engine/content/reflect.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

class DodgeThiefLevelManager;
class DodgeThiefTapInputListener;

class DodgeThiefMinigameManager : public GameMechBehaviours::MiniGames::MiniGameManager {
    ENGINE_COMPONENT(DodgeThiefMinigameManager)
public:
    static constexpr float kWinFinishDelay = 0.8f;

    DodgeThiefMinigameManager() { _gameType = MiniGameTypes::SugarMama; }

    engine::Camera* MiniGameCamera() const override { return _camera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _canvas.get(); }
    bool HideRestartButton() const override { return true; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    DodgeThiefLevelManager* CurrentLevel() const;
    DodgeThiefTapInputListener* InputListener() const;

    void OpenRewarded();
    void FinishMinigameRoutine();

    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void HandleRewardedObject(bool rewardedWatched) override;
    void OnJustAfterMiniGameActivated() override;
    void OnJustBeforeMiniGameDeActivated() override;
    void OnJustAfterMiniGameDeActivated() override {}

private:
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::Camera> _camera;
    std::vector<engine::TemplateRef> _levelPrefabs;
    engine::Ref<DodgeThiefTapInputListener> _inputListener;
    engine::Ref<DodgeThiefLevelManager> _currentLevel;
};

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
