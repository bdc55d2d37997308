/*
 * Picks and creates the level, opens input once the camera intro ends, and turns the level's
 * outcome into a win or a second-chance popup. Creation and subscription happen just before
 * activation, and the level is initialized just after it. The handlers for the intro, the catch
 * and the finish each unsubscribe when they run, so each answers once. Both ways out, deactivation
 * and destruction, put the game speed back.
 */
#include "minigames/hospitalescape/hospital_escape_minigame_manager.h"

#include "core/feedback/vibration_manager.h"
#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "minigames/hospitalescape/animator_event_trigger_controller.h"
#include "minigames/hospitalescape/hospital_escape_escaper_character_behaviour.h"
#include "minigames/hospitalescape/hospital_escape_input_manager.h"
#include "minigames/hospitalescape/hospital_escape_level_manager.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(HospitalEscapeMinigameManager);

void HospitalEscapeMinigameManager::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_camera", _camera);
    f.Field("_canvas", _canvas);
    f.Field("_inputManager", _inputManager);
    f.Field("_levelTemplates", _levelTemplates);
}

namespace {
// Null when there is no camera or it carries no relay; callers then skip the subscription, and
// nothing arrives to end the intro.
AnimatorEventTriggerController* CameraRelay(engine::Camera* camera) {
    return camera ? camera->GetComponent<AnimatorEventTriggerController>() : nullptr;
}
}  // namespace

void HospitalEscapeMinigameManager::OnJustBeforeMiniGameActivated(int minigameLevelIndex) {
    if (auto* relay = CameraRelay(_camera.get()))
        relay->DisableCamera.Add(this, &HospitalEscapeMinigameManager::DisableCameraAnimator);
    if (_levelTemplates.empty()) {
        engine::Log::Error("HospitalEscapeMinigameManager: no level templates");
        return;
    }
    const int count = static_cast<int>(_levelTemplates.size());
    // Wraps the level number into the template list, so levels repeat after the last one. With 3
    // templates, level 7 gives 1. The added count handles negatives, where % keeps the sign: -1
    // gives -1 + 3 = 2.
    const int index = ((minigameLevelIndex % count) + count) % count;
    auto* level = engine::Instantiate<HospitalEscapeLevelManager>(
        _levelTemplates[static_cast<size_t>(index)], transform());
    if (!level) {
        engine::Log::Error(
            "HospitalEscapeMinigameManager: level template {} has no "
            "HospitalEscapeLevelManager",
            _levelTemplates[static_cast<size_t>(index)].path);
        return;
    }
    _currentLevel = engine::Ref<HospitalEscapeLevelManager>(level);
    level->OnCaught.Add(this, &HospitalEscapeMinigameManager::OnCaught);
    level->OnMinigameFinish.Add(this, &HospitalEscapeMinigameManager::OnFinish);
}

// Enabling the image is what lets touches in. The animator is switched off so that it stops
// driving the camera, which the level itself moves from stage to stage.
void HospitalEscapeMinigameManager::DisableCameraAnimator() {
    if (_inputManager) {
        if (auto* image = _inputManager->GetComponent<engine::Image>()) image->set_enabled(true);
    }
    if (auto* relay = CameraRelay(_camera.get()))
        relay->DisableCamera.Remove(this, &HospitalEscapeMinigameManager::DisableCameraAnimator);
    if (_camera) {
        if (auto* animator = _camera->GetComponent<engine::Animator>())
            animator->set_enabled(false);
    }
}

void HospitalEscapeMinigameManager::OnJustAfterMiniGameActivated() {
    // Empty when no level could be created; the error has been logged by then.
    if (!_currentLevel) return;
    _currentLevel->Initialize(_inputManager.get(), _camera.get());
    _currentLevel->LateInitialize();
}

// Unsubscribing before the popup opens keeps a further catch from opening a second one.
void HospitalEscapeMinigameManager::OnCaught() {
    if (_currentLevel)
        _currentLevel->OnCaught.Remove(this, &HospitalEscapeMinigameManager::OnCaught);
    OpenRewardedPopup();
}

void HospitalEscapeMinigameManager::OnFinish() {
    if (_currentLevel)
        _currentLevel->OnMinigameFinish.Remove(this, &HospitalEscapeMinigameManager::OnFinish);
    auto* escaper = _currentLevel ? _currentLevel->EscaperBehaviour.get() : nullptr;
    // A catch outranks a finish: if the escaper was caught, reaching the end brings neither the
    // success vibration nor the win.
    if (escaper && escaper->IsCaught) return;
    Managers::VibrationManager::Vibrate(HapticKind::Success);
    FinishMiniGame(true, kWinFinishDelay);
}

// A stroke still slowing the game must not outlive the level it was drawn in.
void HospitalEscapeMinigameManager::OnJustBeforeMiniGameDeActivated() {
    if (_currentLevel) _currentLevel->RestoreTimeScale();
}

// Covers an object destroyed without being deactivated first. The level is checked because it may
// never have been created, and the base clean-up runs last.
void HospitalEscapeMinigameManager::OnDestroy() {
    if (_currentLevel) _currentLevel->RestoreTimeScale();
    MiniGameManager::OnDestroy();
}

}  // namespace GameMechBehaviours::MiniGames
