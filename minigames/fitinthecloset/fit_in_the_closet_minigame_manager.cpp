/*
 * Chooses and spawns the level for an index, connects it to the shared timer, canvas and camera,
 * and turns its result into the end of the minigame. The level is built and wired before
 * activation and started only after it, so its opening animation does not run early. When the
 * level raises OnEnd, a win finishes the minigame and a loss opens the rewarded popup.
 */
#include "minigames/fitinthecloset/fit_in_the_closet_minigame_manager.h"

#include "core/feedback/vibration_manager.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "minigames/fitinthecloset/fit_in_the_closet_level_manager.h"
#include "minigames/fitinthecloset/fit_in_the_closet_timer.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

ENGINE_REGISTER_COMPONENT(FitInTheClosetMinigameManager);

void FitInTheClosetMinigameManager::RegisterOperations(
    engine::Operations<FitInTheClosetMinigameManager>& ops) {
    ops.Add("PlayKnockParticle", &FitInTheClosetMinigameManager::PlayKnockParticle);
}

void FitInTheClosetMinigameManager::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_camera", _camera);
    f.Field("_canvas", _canvas);
    f.Field("_timer", _timer);
    f.Field("_levelPrefabs", _levelPrefabs);
}

FitInTheClosetLevelManager* FitInTheClosetMinigameManager::CurrentLevel() const {
    return _currentLevel.get();
}

FitInTheClosetTimer* FitInTheClosetMinigameManager::Timer() const {
    return _timer.get();
}

void FitInTheClosetMinigameManager::OnJustBeforeMiniGameActivated(int minigameLevelIndex) {
    // Must come before the modulo below, which would divide by zero with no templates.
    if (_levelPrefabs.empty()) {
        engine::Log::Error("FitInTheClosetMinigameManager: no level templates to play level {}",
                           minigameLevelIndex);
        return;
    }
    const int count = static_cast<int>(_levelPrefabs.size());
    // Indices past the end wrap round, and the second modulo keeps negative ones in range: with 3
    // templates, 4 gives 1 and -1 gives 2.
    const int index = ((minigameLevelIndex % count) + count) % count;
    const engine::TemplateRef& path = _levelPrefabs[static_cast<size_t>(index)];
    auto* level = engine::Instantiate<FitInTheClosetLevelManager>(path, transform());
    // Returning here leaves _currentLevel as it was, so nothing is wired to a level that failed to
    // load.
    if (!level) {
        engine::Log::Error(
            "FitInTheClosetMinigameManager: level template {} has no FitInTheClosetLevelManager",
            path.path);
        return;
    }
    _currentLevel = engine::Ref<FitInTheClosetLevelManager>(level);
    level->Initialize(_timer.get());
    level->OnEnd.Add(this, &FitInTheClosetMinigameManager::OnMinigameComplete);
    _knockParticle = level->KnockParticle;
    if (auto* timer = _timer.get()) timer->Initialize(level->ScaredManSprite());
    if (auto* cam = level->Camera.get()) {
        // The level brings its own camera, so the canvas must follow it; a level without one keeps
        // the authored camera.
        _camera = engine::Ref<engine::Camera>(cam);
        if (auto* canvas = _canvas.get()) canvas->set_worldCamera(cam);
    }
}

void FitInTheClosetMinigameManager::OnJustAfterMiniGameActivated() {
    if (auto* level = _currentLevel.get()) level->StartTheLevel();
}

void FitInTheClosetMinigameManager::OnMinigameComplete(bool isSuccess) {
    // Unsubscribing first means a second OnEnd from this level cannot finish the minigame or open
    // the popup again.
    if (auto* level = _currentLevel.get())
        level->OnEnd.Remove(this, &FitInTheClosetMinigameManager::OnMinigameComplete);
    if (isSuccess) {
        FinishMiniGame(true, kWinFinishDelay);
        // The haptic runs on its own delay, separate from the finish delay passed to
        // FinishMiniGame.
        engine::Tween::DelayedCall(gameObject(), kSuccessHapticDelay, [] {
            Managers::VibrationManager::Vibrate(HapticKind::Success);
        });
        return;
    }
    engine::Tween::DelayedCall(gameObject(), kFailPopupDelay, [this] { OpenRewardedPopup(); });
}

void FitInTheClosetMinigameManager::PlayKnockParticle() {
    auto* particle = _knockParticle.get();
    auto* level = _currentLevel.get();
    // A knock during a running burst is dropped rather than restarting it, and knocks outside play
    // are ignored because IsFinished is true before the clock starts as well as after the result.
    if (!particle || particle->isPlaying() || !level || level->IsFinished) return;
    particle->Play();
}

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
