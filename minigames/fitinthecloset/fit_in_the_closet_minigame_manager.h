#pragma once
// FitInTheCloset: the husband knocks and the lover has to fit into the closet before the clock
// runs out. The player drags his head, arms and legs into their zones; all of them in place
// wins, the time-out loses into the second chance.
#include <vector>

#include "core/levels/mini_game_manager.h"
#include "engine/content/reflect.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace engine {
class ParticleSystem;
}

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

class FitInTheClosetLevelManager;
class FitInTheClosetTimer;

class FitInTheClosetMinigameManager : public GameMechBehaviours::MiniGames::MiniGameManager {
    ENGINE_COMPONENT(FitInTheClosetMinigameManager)
public:
    static constexpr float kWinFinishDelay = 1.3f;
    static constexpr float kSuccessHapticDelay = 1.3f;
    static constexpr float kFailPopupDelay = 0.7f;

    FitInTheClosetMinigameManager() { _gameType = MiniGameTypes::FitInTheCloset; }

    engine::Camera* MiniGameCamera() const override { return _camera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _canvas.get(); }
    bool HideRestartButton() const override { return false; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    FitInTheClosetLevelManager* CurrentLevel() const;
    FitInTheClosetTimer* Timer() const;

    void OnMinigameComplete(bool isSuccess);
    void PlayKnockParticle();

    static void RegisterOperations(engine::Operations<FitInTheClosetMinigameManager>& ops);
    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override;
    void OnJustBeforeMiniGameDeActivated() override {}
    void OnJustAfterMiniGameDeActivated() override {}

private:
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<FitInTheClosetTimer> _timer;
    std::vector<engine::TemplateRef> _levelPrefabs;
    engine::Ref<FitInTheClosetLevelManager> _currentLevel;
    engine::Ref<engine::ParticleSystem> _knockParticle;
};

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
