/*
 * Creates the level for the requested index, connects it to the shared input, meter and camera
 * follower, and handles both endings. The meter's OnFail leads to OnFailComplete, which turns the
 * camera and then offers a second chance; the level's OnSuccess leads to OnSuccessComplete, which
 * finishes the game as won. The events are connected only after the level has initialized.
 */
#include "minigames/onenightescaper/one_night_escaper_minigame_manager.h"

#include "core/feedback/vibration_manager.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(OneNightEscaperMinigameManager);

void OneNightEscaperMinigameManager::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_camera", _camera);
    f.Field("_canvas", _canvas);
    f.Field("_levels", _levels);
    f.Field("_inputManager", _inputManager);
    f.Field("_noiseMeterBehaviour", _noiseMeterBehaviour);
    f.Field("_cameraFollower", _cameraFollower);
    f.Field("_cameraFailTransform", _cameraFailTransform);
}

void OneNightEscaperMinigameManager::OnJustBeforeMiniGameActivated(int minigameLevelIndex) {
    // Also keeps the modulo below from dividing by zero.
    if (_levels.empty()) {
        engine::Log::Error("OneNightEscaperMinigameManager: no level templates to play level {}",
                           minigameLevelIndex);
        return;
    }
    const int count = static_cast<int>(_levels.size());
    // Wraps any index into the list, negative ones too: with 3 levels, 4 gives 1 and -1 gives (-1
    // + 3) % 3 = 2.
    const int index = ((minigameLevelIndex % count) + count) % count;
    const engine::TemplateRef& chosen = _levels[static_cast<size_t>(index)];
    auto* level = engine::Instantiate<OneNightEscaperLevelManager>(chosen, transform());
    if (!level) {
        engine::Log::Error(
            "OneNightEscaperMinigameManager: level template {} has no OneNightEscaperLevelManager",
            chosen.path);
        return;
    }
    _currentLevel = engine::Ref<OneNightEscaperLevelManager>(level);
    // On failure the level stays as the current one, but no ending is connected and the follower
    // is not set up.
    if (!level->Initialize(_inputManager.get(), _noiseMeterBehaviour.get())) return;

    OneNightEscaperPlayboyController* man = level->PlayboyController.get();
    // The man needs the follower because his ReadyToTakeStep is what switches it on.
    man->CameraFollower = _cameraFollower;
    if (auto* meter = _noiseMeterBehaviour.get())
        meter->OnFail.Add(this, &OneNightEscaperMinigameManager::OnFailComplete);
    level->OnSuccess.Add(this, &OneNightEscaperMinigameManager::OnSuccessComplete);

    if (auto* follower = _cameraFollower.get()) {
        // Leaves the follower off, so the camera holds its opening pose until the man is first
        // ready.
        follower->Initialize();
        follower->TargetToFollow = engine::Ref<engine::Transform>(man->transform());
        follower->RotationFollower = man->BackFollowerOffset;
    }
}

void OneNightEscaperMinigameManager::OnFailComplete() {
    OneNightEscaperLevelManager* level = _currentLevel.get();
    // Disposing the man comes before switching off the follower: once disabled, he can no longer
    // switch it on again.
    if (level && level->PlayboyController) level->PlayboyController->Dispose();
    // A follower left on would write the camera's pose every frame against the two tweens below.
    if (auto* follower = _cameraFollower.get()) follower->Enabled = false;
    engine::Camera* camera = _camera.get();
    engine::Transform* pose = _cameraFailTransform.get();
    if (!camera || !pose) return;
    engine::Tween::Move(camera->gameObject(), pose->position(), kFailCameraTime);
    engine::Ref<OneNightEscaperMinigameManager> self(this);
    // Move and Rotate take the same time, so the completion hangs on one of them and runs once.
    engine::Tween::Rotate(camera->gameObject(), pose->eulerAngles(), kFailCameraTime)
        .SetOnComplete([self] {
            auto* game = self.get();
            if (!game) return;
            if (auto* meter = game->_noiseMeterBehaviour.get()) {
                if (meter->Animator) meter->Animator->SetTrigger("Finish");
                meter->OnFail.Remove(game, &OneNightEscaperMinigameManager::OnFailComplete);
            }
            auto* current = game->_currentLevel.get();
            if (current && current->WomanAnimator) current->WomanAnimator->SetTrigger("Caught");
            Managers::VibrationManager::Vibrate(HapticKind::Failure);
            // The popup comes 2 s after the camera has arrived, about 2.3 s after the fail, which
            // leaves time for the "Caught" animation.
            engine::Tween::DelayedCall(game->gameObject(), kFailPopupDelay, [self] {
                if (auto* g = self.get()) g->OpenRewardedPopup();
            });
        });
}

void OneNightEscaperMinigameManager::OnSuccessComplete() {
    // Unsubscribes first, so a repeated success from this level could not finish the game twice.
    if (auto* level = _currentLevel.get())
        level->OnSuccess.Remove(this, &OneNightEscaperMinigameManager::OnSuccessComplete);
    Managers::VibrationManager::Vibrate(HapticKind::Success);
    FinishMiniGame(true, kWinFinishDelay);
}

}  // namespace GameMechBehaviours::MiniGames
