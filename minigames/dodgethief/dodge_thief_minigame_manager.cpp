/*
 * Builds a level from the template chosen by the level index and turns its two end events into the
 * second chance popup or a won minigame. The level is created and subscribed to just before
 * activation, and only then can the later hook make its late call on it. The hooks and handlers
 * share the reference to the current level and check it before use, because activation can stop
 * without creating one.
 */
#include "minigames/dodgethief/dodge_thief_minigame_manager.h"

#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "minigames/dodgethief/dodge_thief_camera_behaviour.h"
#include "minigames/dodgethief/dodge_thief_level_manager.h"
#include "minigames/dodgethief/dodge_thief_tap_input_listener.h"
#include "minigames/dodgethief/thief_body_controller.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

ENGINE_REGISTER_COMPONENT(DodgeThiefMinigameManager);

// The strings are the keys under which templates store these values, so renaming one cuts it off
// from the authored content. The base class adds its own fields first.
void DodgeThiefMinigameManager::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_canvas", _canvas);
    f.Field("_camera", _camera);
    f.Field("_levelPrefabs", _levelPrefabs);
    f.Field("_inputListener", _inputListener);
}

DodgeThiefLevelManager* DodgeThiefMinigameManager::CurrentLevel() const {
    return _currentLevel.get();
}

DodgeThiefTapInputListener* DodgeThiefMinigameManager::InputListener() const {
    return _inputListener.get();
}

void DodgeThiefMinigameManager::OnJustBeforeMiniGameActivated(int minigameLevelIndex) {
    if (_levelPrefabs.empty()) {
        engine::Log::Error("DodgeThiefMinigameManager: no level templates to play level {}",
                           minigameLevelIndex);
        return;
    }
    const int count = static_cast<int>(_levelPrefabs.size());
    // Wraps the index in both directions. With 3 levels, 5 gives 2, and -1 gives (-1 + 3) % 3 = 2.
    // The empty check above keeps count from being zero.
    const int index = ((minigameLevelIndex % count) + count) % count;
    const engine::TemplateRef& level = _levelPrefabs[static_cast<size_t>(index)];
    auto* copy = engine::Instantiate<DodgeThiefLevelManager>(level, transform());
    if (!copy) {
        engine::Log::Error(
            "DodgeThiefMinigameManager: level template {} has no DodgeThiefLevelManager",
            level.path);
        return;
    }
    _currentLevel = engine::Ref<DodgeThiefLevelManager>(copy);
    // Both handlers remove themselves when they first run, so every new level has to be subscribed
    // to again here.
    copy->OnDeath.Add(this, &DodgeThiefMinigameManager::OpenRewarded);
    copy->OnSuccess.Add(this, &DodgeThiefMinigameManager::FinishMinigameRoutine);
    copy->_tapInputListener = _inputListener;
}

void DodgeThiefMinigameManager::HandleRewardedObject(bool rewardedWatched) {
    MiniGameManager::HandleRewardedObject(rewardedWatched);
    // The level's SetThief runs whether or not the ad was watched; the flag itself goes only to
    // the base class.
    if (auto* level = _currentLevel.get()) level->SetThief();
}

void DodgeThiefMinigameManager::OnJustAfterMiniGameActivated() {
    auto* level = _currentLevel.get();
    if (!level) return;
    level->SetThiefLateCall();
}

// Moves the minigame camera to where the level's rig ended up. Only the position is copied, and a
// missing level, thief or rig leaves the camera where it is.
void DodgeThiefMinigameManager::OnJustBeforeMiniGameDeActivated() {
    auto* level = _currentLevel.get();
    auto* thief = level ? level->_thiefBodyController.get() : nullptr;
    auto* rig = thief ? thief->CameraBehaviour.get() : nullptr;
    if (auto* cam = _camera.get(); cam && rig)
        cam->transform()->set_position(rig->transform()->position());
}

// Unsubscribes before opening the popup, so a second OnDeath from the same level cannot open it
// twice.
void DodgeThiefMinigameManager::OpenRewarded() {
    if (auto* level = _currentLevel.get())
        level->OnDeath.Remove(this, &DodgeThiefMinigameManager::OpenRewarded);
    OpenRewardedPopup();
}

// Unsubscribes first, so one level can finish the minigame only once. The win is reported with a
// delay of 0.8.
void DodgeThiefMinigameManager::FinishMinigameRoutine() {
    if (auto* level = _currentLevel.get())
        level->OnSuccess.Remove(this, &DodgeThiefMinigameManager::FinishMinigameRoutine);
    FinishMiniGame(true, kWinFinishDelay);
}

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
