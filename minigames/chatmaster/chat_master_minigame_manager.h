#pragma once
// ChatMaster: a girl writes to the player, who answers each message with the truth or a lie;
// after three answers she either ends it (a loss) or asks for a picture, where the fake one
// wins and the true one loses.
#include "core/levels/mini_game_manager.h"
#include "engine/content/reflect.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace MiniGames::ChatMaster {

class ChatMasterMinigameManager : public GameMechBehaviours::MiniGames::MiniGameManager {
    ENGINE_COMPONENT(ChatMasterMinigameManager)
public:
    ChatMasterMinigameManager() { _gameType = MiniGameTypes::ChatMaster; }

    // The manager activated last.
    static ChatMasterMinigameManager* Instance();

    engine::Camera* MiniGameCamera() const override { return _camera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _canvas.get(); }
    bool HideRestartButton() const override { return true; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    // true: a success after `delay`; false: the second-chance popup after `delay`.
    void Finish(bool success, float delay);

    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override {}
    void OnJustBeforeMiniGameDeActivated() override {}
    void OnJustAfterMiniGameDeActivated() override {}

private:
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Canvas> _canvas;
};

}  // namespace MiniGames::ChatMaster
