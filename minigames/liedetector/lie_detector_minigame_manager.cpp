/*
 * Chooses the victim for a level, starts the interrogation and turns its result into the end of
 * the level. Activation first publishes this manager as the shared instance, then hands the victim
 * to the interrogation and asks the first question. The result comes back through `Finish`, which
 * either opens the rewarded popup or finishes the minigame.
 */
#include "minigames/liedetector/lie_detector_minigame_manager.h"

#include "core/feedback/vibration_manager.h"
#include "core/game/game_manager.h"
#include "core/game/rewarded_object_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/tween/tween.h"
#include "minigames/liedetector/interrogation_behaviour.h"
#include "minigames/liedetector/victim.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(LieDetectorMinigameManager);

namespace {
engine::Ref<LieDetectorMinigameManager>& InstanceRef() {
    static engine::Ref<LieDetectorMinigameManager> instance;
    return instance;
}
ENGINE_STATIC_RESET([] { InstanceRef() = {}; });

int SelectedItem(MiniGameTypes type) {
    // Without a game manager or its rewarded items the answer is 0, which picks the first victim.
    if (!GameManager::Initialized()) return 0;
    auto* items = GameManager::RewardedObjectManager();
    return items ? items->GetSelectedItem(type) : 0;
}
}  // namespace

LieDetectorMinigameManager* LieDetectorMinigameManager::Instance() {
    return InstanceRef().get();
}

void LieDetectorMinigameManager::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_camera", _camera);
    f.Field("_canvas", _canvas);
    f.Field("_victims", _victims);
    f.Field("_interrogationBehaviour", _interrogationBehaviour);
}

void LieDetectorMinigameManager::OnJustBeforeMiniGameActivated(int) {
    InstanceRef() = engine::Ref<LieDetectorMinigameManager>(this);
}

void LieDetectorMinigameManager::OnJustAfterMiniGameActivated() {
    auto* interrogation = _interrogationBehaviour.get();
    if (!interrogation) {
        engine::Log::Error("LieDetectorMinigameManager: no interrogation to run");
        return;
    }
    // Any item other than 0 means the second victim; the item number is not used as an index.
    size_t pick = SelectedItem(_gameType) != 0 ? 1 : 0;
    if (pick >= _victims.size() || !_victims[pick].get()) {
        engine::Log::Error(
            "LieDetectorMinigameManager: no victim {} ({} victims); questioning victim 0", pick,
            _victims.size());
        pick = 0;
    }
    // Checked again because the fallback may be missing too: with an empty list, pick 0 is still
    // out of range.
    if (pick >= _victims.size() || !_victims[pick].get()) {
        engine::Log::Error("LieDetectorMinigameManager: no victim to question");
        return;
    }
    auto* victim = _victims[pick].get();
    // The victim must be set and active before the first question, since `IterateNext` makes it
    // speak at once.
    interrogation->Victim = engine::Ref<GameMechBehaviours::MiniGames::Victim>(victim);
    victim->gameObject()->SetActive(true);
    interrogation->IterateNext();
}

void LieDetectorMinigameManager::OnJustBeforeMiniGameDeActivated() {
    Managers::VibrationManager::StopAllHaptics();
}

void LieDetectorMinigameManager::Finish(bool isWin) {
    if (isWin) {
        // The minigame isn't finished on this path; only the popup is opened. After a fifth press
        // it comes 1 + 1.5 = 2.5 s later.
        engine::Tween::DelayedCall(gameObject(), kResultDelay, [this] { OpenRewardedPopup(); });
        return;
    }
    FinishMiniGame(true, kResultDelay);
}

}  // namespace GameMechBehaviours::MiniGames
