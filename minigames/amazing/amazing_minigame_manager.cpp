/*
 * Connects the gameplay's result to the level flow. Activation starts the gameplay and subscribes
 * to its result; a win then finishes the level after a delay, while a loss opens the second chance
 * popup after one. Both delays are 2 s.
 */
#include "minigames/amazing/amazing_minigame_manager.h"

#include "core/feedback/vibration_manager.h"
#include "core/util/l_tween_extension.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(Amazing_MinigameManager);

void Amazing_MinigameManager::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_miniGameCamera", _miniGameCamera);
    f.Field("_miniGameCanvas", _miniGameCanvas);
    f.Field("_gameplay", _gameplay);
}

void Amazing_MinigameManager::OnJustBeforeMiniGameActivated(int) {
    auto* gameplay = _gameplay.get();
    if (!gameplay) {
        engine::Log::Error("Amazing_MinigameManager: no gameplay to start");
        return;
    }
    gameplay->InitGameplay();
    // The gameplay is started on each activation but subscribed to once, so one result is not
    // handled twice.
    if (!_subscribed) {
        gameplay->GameFinished.Add(this, &Amazing_MinigameManager::FinishGame);
        _subscribed = true;
    }
}

void Amazing_MinigameManager::OnDestroy() {
    // The gameplay may already be gone at this point, so the reference is checked before
    // unsubscribing.
    if (auto* gameplay = _gameplay.get(); gameplay && _subscribed)
        gameplay->GameFinished.Remove(this, &Amazing_MinigameManager::FinishGame);
    _subscribed = false;
}

void Amazing_MinigameManager::FinishGame(bool isSuccess) {
    if (isSuccess) {
        // A win is felt at once, while the failure vibration waits for the popup.
        Managers::VibrationManager::Vibrate(HapticKind::Success);
        FinishMiniGame(true, kFinishDelay);
        return;
    }
    // A repeated loss restarts the wait, so only one popup is pending.
    if (_popupTween) _popupTween->Cancel();
    // Bound to this object: a restart or a level end before it fires leaves nothing behind.
    engine::Ref<Amazing_MinigameManager> self(this);
    _popupTween = Utilities::LTweenExtension::GetWrapped(
        engine::Tween::DelayedCall(gameObject(), kBustedPopupDelay,
                                   [self] {
                                       if (!self) return;
                                       Managers::VibrationManager::Vibrate(HapticKind::Failure);
                                       self->OpenRewardedPopup();
                                   }),
        gameObject());
}

}  // namespace GameMechBehaviours::MiniGames
