/*
 * Picks the house for a level index, starts it, and turns the thief's outcome into a finished game
 * or a delayed popup. Activation stores this manager in a static reference and the chosen house in
 * _currentLevel; PlayerWin and PlayerBusted then tell that house, vibrate and go through
 * FinishGame. A pending popup tween is the state that a repeated loss or a deactivation has to
 * cancel.
 */
#include "minigames/stealthmaster/stealth_master_mini_game_manager.h"

#include "core/feedback/vibration_manager.h"
#include "core/util/l_tween_extension.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/tween/tween.h"
#include "minigames/stealthmaster/stealth_level_manager.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(StealthMasterMiniGameManager);

namespace {
engine::Ref<StealthMasterMiniGameManager> s_instance;
ENGINE_STATIC_RESET([] { s_instance = {}; });
}  // namespace

StealthMasterMiniGameManager* StealthMasterMiniGameManager::Instance() {
    return s_instance.get();
}

void StealthMasterMiniGameManager::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_stealthMasterCamera", _stealthMasterCamera);
    f.Field("_stealthMasterCanvas", _stealthMasterCanvas);
    f.Field("_tutorialAnimator", _tutorialAnimator);
    f.Field("_levelsList", _levelsList);
}

void StealthMasterMiniGameManager::OnJustBeforeMiniGameActivated(int minigameLevelIndex) {
    s_instance = engine::Ref<StealthMasterMiniGameManager>(this);
    const int count = static_cast<int>(_levelsList.size());
    // Must come before the modulo below, which would divide by zero on an empty list.
    if (count == 0) {
        engine::Log::Error("StealthMasterMiniGameManager: no level to play level {}",
                           minigameLevelIndex);
        return;
    }
    // Wraps any index into the list, negative ones included: with two houses, 5 gives 1, and -1
    // gives (-1 + 2) % 2 = 1.
    const int index = ((minigameLevelIndex % count) + count) % count;
    StealthLevelManager* level = _levelsList[static_cast<size_t>(index)].get();
    if (!level) {
        engine::Log::Error("StealthMasterMiniGameManager: level {} is missing", index);
        return;
    }
    _currentLevel = engine::Ref<StealthLevelManager>(level);
    level->gameObject()->SetActive(true);
    level->Initialize(_tutorialAnimator.get());
}

void StealthMasterMiniGameManager::OnJustBeforeMiniGameDeActivated() {
    if (_popupTween) _popupTween->Cancel();
}

void StealthMasterMiniGameManager::OnDestroy() {
    // After a restart the newer manager already holds the instance, so the older one must not
    // clear it when it goes.
    if (s_instance.get() == this) s_instance = {};
}

void StealthMasterMiniGameManager::PlayerWin() {
    if (auto* level = _currentLevel.get()) level->UnlockDoor();
    Managers::VibrationManager::Vibrate(HapticKind::Success);
    FinishGame(true, kWinFinishDelay);
}

void StealthMasterMiniGameManager::PlayerBusted() {
    if (auto* level = _currentLevel.get()) level->Busted();
    Managers::VibrationManager::Vibrate(HapticKind::Failure);
    FinishGame(false, kBustedPopupDelay);
}

void StealthMasterMiniGameManager::FinishGame(bool isSuccess, float delay) {
    if (isSuccess) {
        // Only a win ends the game from here; a loss leaves it open so that the popup can offer
        // another chance.
        FinishMiniGame(true, delay);
        return;
    }
    // A second loss restarts the wait instead of opening two popups.
    if (_popupTween) _popupTween->Cancel();
    // Bound to this object: a restart or a level end before it fires leaves nothing behind.
    engine::Ref<StealthMasterMiniGameManager> self(this);
    _popupTween = Utilities::LTweenExtension::GetWrapped(
        engine::Tween::DelayedCall(gameObject(), delay,
                                   [self] {
                                       if (self) self->OpenRewardedPopup();
                                   }),
        gameObject());
}

}  // namespace GameMechBehaviours::MiniGames
