#pragma once
// Suspicious_Partner: the player sweeps a magnifying lens over the scene with the floating stick
// while the camera turns with it. Resting on a piece of evidence reveals it and opens an emoji
// box; once all are revealed the level's verdict plays out and the level is won. The selected
// rewarded item picks which of two authored objects shows.
#include "core/levels/mini_game_manager.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "minigames/suspiciouspartner/suspicious_partner_gameplay.h"

namespace GameMechBehaviours::MiniGames {

class SuspiciousPartner_MiniGame : public MiniGameManager {
    ENGINE_COMPONENT(SuspiciousPartner_MiniGame)
public:
    static constexpr float kFinishDelay = 2.5f;

    SuspiciousPartner_MiniGame() { _gameType = MiniGameTypes::SuspiciousPartner; }

    engine::Camera* MiniGameCamera() const override { return _miniGameCamera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _miniGameCanvas.get(); }
    bool HideRestartButton() const override { return true; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    void FinishGame();

    SuspiciousPartner_Gameplay* Gameplay() const { return _gameplay.get(); }

    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override {}
    void OnJustBeforeMiniGameDeActivated() override {}
    void OnJustAfterMiniGameDeActivated() override {}
    void HandleRewardedObject(bool rewardedWatched) override;

private:
    engine::Ref<engine::Camera> _miniGameCamera;
    engine::Ref<engine::Canvas> _miniGameCanvas;
    engine::Ref<SuspiciousPartner_Gameplay> _gameplay;
};

}  // namespace GameMechBehaviours::MiniGames
