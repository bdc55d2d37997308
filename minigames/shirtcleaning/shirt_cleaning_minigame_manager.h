#pragma once
// ShirtCleaning: the evidence on a shirt is sprayed, then brushed off before the countdown runs
// out. The scene wires the flow: the spray's watcher moves on to the brush, the brush's watcher
// wins, the countdown's end loses. The first ending called is the one played; later calls
// (a countdown running out after the win, a watcher firing after the loss) are ignored.
#include "core/levels/mini_game_manager.h"
#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace GameMechBehaviours::MiniGames {

class ShirtCleaningMinigameManager : public MiniGameManager {
    ENGINE_COMPONENT(ShirtCleaningMinigameManager)
public:
    static constexpr float kWinFinishDelay = 3.5f;
    static constexpr float kFailPopupDelay = 3.5f;

    ShirtCleaningMinigameManager() { _gameType = MiniGameTypes::ShirtCleaning; }

    // The manager about to be activated last.
    static ShirtCleaningMinigameManager* Instance();

    engine::Camera* MiniGameCamera() const override { return _camera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _canvas.get(); }
    bool HideRestartButton() const override { return false; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    void Finish(bool isWin);
    void AnimateCouple(bool value);
    bool ended() const { return _ended; }

    static void RegisterOperations(engine::Operations<ShirtCleaningMinigameManager>& ops);
    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override {}
    void OnJustBeforeMiniGameDeActivated() override;
    void OnJustAfterMiniGameDeActivated() override {}

private:
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::Animator> _manAnimator;
    engine::Ref<engine::Animator> _womanAnimator;
    bool _ended = false;
};

}  // namespace GameMechBehaviours::MiniGames
