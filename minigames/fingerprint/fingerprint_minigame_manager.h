#pragma once
// Fingerprint: once the man's animation starts the game, the player dusts a surface with a brush
// and the prints show where it passes. The scene binds what ends it (the prints' change counter
// watcher calls Finish(true)); the first Finish is the only one. A loss plays the end
// animations and then offers the second chance, so the level never hangs on the restart button.
#include "core/levels/mini_game_manager.h"
#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace GameMechBehaviours::MiniGames {

class FingerprintBrushController;
class ManAnimationBehaviour;

class FingerprintMinigameManager : public MiniGameManager {
    ENGINE_COMPONENT(FingerprintMinigameManager)
public:
    static constexpr float kWinFinishDelay = 2.f;
    // The end animations' length before the second chance opens.
    static constexpr float kFailPopupDelay = 2.f;

    FingerprintMinigameManager() { _gameType = MiniGameTypes::Fingerprint; }

    static FingerprintMinigameManager* Instance();

    engine::Camera* MiniGameCamera() const override { return _camera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _canvas.get(); }
    bool HideRestartButton() const override { return false; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    void Finish(bool isWin);
    bool gameFinished() const { return _gameFinished; }
    FingerprintBrushController* controller() const;
    ManAnimationBehaviour* manAnimationBehaviour() const;

    static void RegisterOperations(engine::Operations<FingerprintMinigameManager>& ops);
    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override {}
    void OnJustBeforeMiniGameDeActivated() override;
    void OnJustAfterMiniGameDeActivated() override;

private:
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::Animator> _maidAnimator;
    engine::Ref<engine::Animator> _manAnimator;
    engine::Ref<ManAnimationBehaviour> _manAnimationBehaviour;
    engine::Ref<FingerprintBrushController> _controller;
    bool _gameFinished = false;
};

}  // namespace GameMechBehaviours::MiniGames
