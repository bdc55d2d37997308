#pragma once
// BathroomSelfie: after a short chat, a strip of direction arrows scrolls through a hit zone and
// the player swipes the way the arrow in the zone points. A right swipe is a pose, a flash and a
// photo in the gallery; a wrong one shakes the zone red. The first two arrows stop the strip
// with the tutorial hand until they are swiped right. The level is won once the strip has
// scrolled its length; it cannot be lost.
#include "core/game/easy_tutorial_handler.h"
#include "core/levels/mini_game_manager.h"
#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace GameMechBehaviours::MiniGames {

class BathroomSelfieMinigameManager : public MiniGameManager {
    ENGINE_COMPONENT(BathroomSelfieMinigameManager)
public:
    static constexpr float kWinFinishDelay = 2.f;

    // The manager about to be activated last; the gameplay pieces report to it.
    static BathroomSelfieMinigameManager* Instance();

    engine::Camera* MiniGameCamera() const override { return _camera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _canvas.get(); }
    bool HideRestartButton() const override { return false; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    void HandleTutorial(int index);
    void FinishTutorial();
    void Finish(bool isWin);
    bool GameFinished() const { return _gameFinished; }

    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override {}
    void OnJustBeforeMiniGameDeActivated() override;
    void OnJustAfterMiniGameDeActivated() override {}

private:
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<Tutorial::EasyTutorialHandler> _tutorialHandler;
    bool _gameFinished = false;
    bool _tutorialFinished = false;
    int _tutorialShowCount = 0;
};

}  // namespace GameMechBehaviours::MiniGames
