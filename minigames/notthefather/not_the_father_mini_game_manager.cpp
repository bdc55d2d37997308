/*
 * Connects the minigame's activation hooks to the scene's controller. The level index arrives
 * before activation and is kept until the hook after it, which subscribes to OnFinish and passes
 * the index to Init; the hook before deactivation unsubscribes. Camera and canvas come from the
 * controller and are null without one.
 */
#include "minigames/notthefather/not_the_father_mini_game_manager.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "minigames/notthefather/not_the_father_controller.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(NotTheFatherMiniGameManager);

void NotTheFatherMiniGameManager::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_controller", _controller);
}

engine::Camera* NotTheFatherMiniGameManager::MiniGameCamera() const {
    auto* c = _controller.get();
    return c ? c->MiniGameCamera() : nullptr;
}

engine::Canvas* NotTheFatherMiniGameManager::MiniGameCanvas() const {
    auto* c = _controller.get();
    return c ? c->MiniGameCanvas() : nullptr;
}

void NotTheFatherMiniGameManager::OnJustBeforeMiniGameActivated(int minigameLevelIndex) {
    _levelIndex = minigameLevelIndex;
}

void NotTheFatherMiniGameManager::OnJustAfterMiniGameActivated() {
    auto* controller = _controller.get();
    if (!controller) {
        engine::Log::Error("NotTheFatherMiniGameManager: no controller");
        return;
    }
    // Subscribed before Init, so nothing the controller raises from then on is missed.
    controller->OnFinish.Add(this, &NotTheFatherMiniGameManager::FinishFromController);
    controller->Init(_levelIndex);
}

void NotTheFatherMiniGameManager::OnJustBeforeMiniGameDeActivated() {
    if (auto* controller = _controller.get())
        controller->OnFinish.Remove(this, &NotTheFatherMiniGameManager::FinishFromController);
}

void NotTheFatherMiniGameManager::FinishFromController(float delay) {
    // The success flag is fixed: a wrong answer also ends the level as won, after the controller's
    // delay.
    FinishMiniGame(true, delay);
}

}  // namespace GameMechBehaviours::MiniGames
