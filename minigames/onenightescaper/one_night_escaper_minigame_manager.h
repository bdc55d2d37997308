#pragma once
// OneNightEscaper: a man sneaks out of the bedroom past the sleeping woman, one tap per step,
// while a noise meter fills with every step and empties in the quiet between. Loud enough and
// she wakes: the camera turns to her and the second chance is offered. Out of the door is a win.
#include <vector>

#include "core/levels/mini_game_manager.h"
#include "engine/content/reflect.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "minigames/onenightescaper/noise_meter_behaviour.h"
#include "minigames/onenightescaper/one_night_escaper_camera_follower.h"
#include "minigames/onenightescaper/one_night_escaper_input_manager.h"
#include "minigames/onenightescaper/one_night_escaper_level_manager.h"

namespace GameMechBehaviours::MiniGames {

class OneNightEscaperMinigameManager : public MiniGameManager {
    ENGINE_COMPONENT(OneNightEscaperMinigameManager)
public:
    static constexpr float kFailCameraTime = 0.3f;
    static constexpr float kFailPopupDelay = 2.f;
    static constexpr float kWinFinishDelay = 1.f;

    engine::Camera* MiniGameCamera() const override { return _camera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _canvas.get(); }
    bool HideRestartButton() const override { return true; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    void OnFailComplete();
    void OnSuccessComplete();

    OneNightEscaperLevelManager* CurrentLevel() const { return _currentLevel.get(); }
    NoiseMeterBehaviour* Meter() const { return _noiseMeterBehaviour.get(); }
    OneNightEscaperInputManager* Input() const { return _inputManager.get(); }
    OneNightEscaperCameraFollower* Follower() const { return _cameraFollower.get(); }

    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override {}
    void OnJustBeforeMiniGameDeActivated() override {}
    void OnJustAfterMiniGameDeActivated() override {}
    void HandleRewardedObject(bool) override {}

private:
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Canvas> _canvas;
    std::vector<engine::TemplateRef> _levels;
    engine::Ref<OneNightEscaperInputManager> _inputManager;
    engine::Ref<NoiseMeterBehaviour> _noiseMeterBehaviour;
    engine::Ref<OneNightEscaperCameraFollower> _cameraFollower;
    engine::Ref<engine::Transform> _cameraFailTransform;
    engine::Ref<OneNightEscaperLevelManager> _currentLevel;
};

}  // namespace GameMechBehaviours::MiniGames
