#pragma once
// LieDetector: a victim answers five questions while the lie meter swings to a reading for each,
// and the player believes or disbelieves every answer. A victim believed at least as often as
// not gets away with it (the level is lost); one disbelieved more often cries, and the level is
// won. The selected rewarded item picks which of the two victims is questioned.
#include <vector>

#include "core/levels/mini_game_manager.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "minigames/liedetector/interrogation_behaviour.h"
#include "minigames/liedetector/victim.h"

namespace GameMechBehaviours::MiniGames {

class LieDetectorMinigameManager : public MiniGameManager {
    ENGINE_COMPONENT(LieDetectorMinigameManager)
public:
    static constexpr float kResultDelay = 1.5f;

    LieDetectorMinigameManager() { _gameType = MiniGameTypes::LieDetector; }

    // The manager activated last.
    static LieDetectorMinigameManager* Instance();

    engine::Camera* MiniGameCamera() const override { return _camera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _canvas.get(); }
    bool HideRestartButton() const override { return false; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    // true: the victim was believed, and the player gets the second chance.
    void Finish(bool isWin);

    InterrogationBehaviour* Interrogation() const { return _interrogationBehaviour.get(); }
    const std::vector<engine::Ref<GameMechBehaviours::MiniGames::Victim>>& Victims() const {
        return _victims;
    }

    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override;
    void OnJustBeforeMiniGameDeActivated() override;
    void OnJustAfterMiniGameDeActivated() override {}
    void HandleRewardedObject(bool) override {}

private:
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Canvas> _canvas;
    std::vector<engine::Ref<GameMechBehaviours::MiniGames::Victim>> _victims;
    engine::Ref<InterrogationBehaviour> _interrogationBehaviour;
    int _levelIndex = 0;
};

}  // namespace GameMechBehaviours::MiniGames
