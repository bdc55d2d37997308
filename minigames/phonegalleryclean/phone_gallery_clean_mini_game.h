/*
 * Adapts the gallery round to the common minigame life cycle. The base class activates it with a
 * level index, which goes on to the gameplay component, and the verdict comes back through
 * FinishGame. Camera, canvas and gameplay are references filled in from the template through
 * Reflect.
 */
#pragma once
// PhoneGalleryClean: delete the compromising photos from a phone's gallery before the
// countdown ends. A win finishes 2.5 s later; a loss opens the second chance 2.5 s later.
#include "core/levels/mini_game_manager.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "minigames/phonegalleryclean/phone_gallery_clean_game_play.h"

namespace GameMechBehaviours::MiniGames {

class PhoneGalleryClean_MiniGame : public MiniGameManager {
    ENGINE_COMPONENT(PhoneGalleryClean_MiniGame)
public:
    // Shared by both verdicts, so win and loss leave the same time for the closing animations that
    // the round triggers.
    static constexpr float kFinishDelay = 2.5f;

    PhoneGalleryClean_MiniGame() { _gameType = MiniGameTypes::GalleryClean; }

    engine::Camera* MiniGameCamera() const override { return _miniGameCamera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _miniGameCanvas.get(); }
    bool HideRestartButton() const override { return true; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    // Called through the round's GameFinished event, with true for a win.
    void FinishGame(bool value);

    PhoneGalleryClean_GamePlay* gameplay() const { return _gameplay.get(); }

    void Reflect(engine::Fields& f) override;

protected:
    // The only life-cycle step with work to do; the other three are empty.
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override {}
    void OnJustBeforeMiniGameDeActivated() override {}
    void OnJustAfterMiniGameDeActivated() override {}

private:
    engine::Ref<engine::Camera> _miniGameCamera;
    engine::Ref<engine::Canvas> _miniGameCanvas;
    engine::Ref<PhoneGalleryClean_GamePlay> _gameplay;
};

}  // namespace GameMechBehaviours::MiniGames
