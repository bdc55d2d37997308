#pragma once
// Amazing: the player holds a finger down to sneak left toward the girl he wants to see and
// lifts it to stand still, while a watcher turns to look now and then. A look puts the
// watcher's vision box across the player's line of sight: seen, he is busted; once his sight
// meets the girl, the level is won. One authored setup; the level index is not used.
#include <memory>

#include "core/levels/mini_game_manager.h"
#include "engine/content/reflect.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "minigames/amazing/amazing_gameplay.h"

namespace Utilities {
class TweenWrapper;
}

namespace GameMechBehaviours::MiniGames {

class Amazing_MinigameManager : public MiniGameManager {
    ENGINE_COMPONENT(Amazing_MinigameManager)
public:
    static constexpr float kFinishDelay = 2.f;
    static constexpr float kBustedPopupDelay = 2.f;

    Amazing_MinigameManager() { _gameType = MiniGameTypes::AmazingPervert; }

    engine::Camera* MiniGameCamera() const override { return _miniGameCamera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _miniGameCanvas.get(); }
    bool HideRestartButton() const override { return true; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    void FinishGame(bool isSuccess);
    Amazing_Gameplay* gameplay() const { return _gameplay.get(); }

    void OnDestroy() override;
    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override {}
    void OnJustBeforeMiniGameDeActivated() override {}
    void OnJustAfterMiniGameDeActivated() override {}

private:
    engine::Ref<engine::Camera> _miniGameCamera;
    engine::Ref<engine::Canvas> _miniGameCanvas;
    engine::Ref<Amazing_Gameplay> _gameplay;
    std::shared_ptr<Utilities::TweenWrapper> _popupTween;
    bool _subscribed = false;
};

}  // namespace GameMechBehaviours::MiniGames
