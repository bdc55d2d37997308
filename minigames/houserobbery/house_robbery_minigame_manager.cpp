/*
 * Runs a level from its creation to the win. The hook before activation creates the level and
 * subscribes to everything; the one after it starts the intro, using the camera found by the
 * first. CameraSet opens the first room, finished theft animations are counted, and at the half
 * the camera moves on, its "CameraNewRoom" event opening the second room. The last finished
 * animation wins. _delayedCall holds the one pending HUD step, so a new step cancels the old.
 */
#include "minigames/houserobbery/house_robbery_minigame_manager.h"

#include "core/feedback/vibration_manager.h"
#include "core/util/l_tween_extension.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "minigames/houserobbery/house_robbery_camera.h"
#include "minigames/houserobbery/house_robbery_collectible.h"
#include "minigames/houserobbery/house_robbery_level_data.h"
#include "minigames/houserobbery/houser_robbery_environment_collider.h"

namespace GameMechBehaviours::MiniGames::HouseRobbery {

ENGINE_REGISTER_COMPONENT(HouseRobberyMinigameManager);

using Managers::VibrationManager;
using ::MiniGames::HideTheEvidence_Minigame::HideTheEvidence_Scripts::
    HouserRobberyEnvironmentCollider;

void HouseRobberyMinigameManager::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_camera", _camera);
    f.Field("_canvas", _canvas);
    f.Field("_levels", _levels);
    f.Field("_doorAnimator", _doorAnimator);
    f.Field("_uiAnimator", _uiAnimator);
    f.Field("_cameraAnimator", _cameraAnimator);
    f.Field("_tutorialAnimator", _tutorialAnimator);
    f.Field("_cameraAnimEventTriggerDetector", _cameraAnimEventTriggerDetector);
    f.Field("_images", _images);
    f.Field("_otherCollectiblesParent", _otherCollectiblesParent);
}

HouseRobberyLevelData* HouseRobberyMinigameManager::CurrentLevel() const {
    return _currentLevel.get();
}

// Zero without a level, so loops over the objects simply do not run.
int HouseRobberyMinigameManager::Count() const {
    return _currentLevel ? static_cast<int>(_currentLevel->Collectibles.size()) : 0;
}

// Gives null for an index out of range and for an empty reference in the list, so callers test the
// result.
HouseRobberyCollectible* HouseRobberyMinigameManager::At(int i) const {
    if (!_currentLevel || i < 0 || i >= Count()) return nullptr;
    return _currentLevel->Collectibles[static_cast<size_t>(i)].get();
}

// An animator that is not set is skipped.
void HouseRobberyMinigameManager::Trigger(const engine::Ref<engine::Animator>& animator,
                                          const char* name) {
    if (auto* a = animator.get()) a->SetTrigger(name);
}

void HouseRobberyMinigameManager::OnJustBeforeMiniGameActivated(int minigameLevelIndex) {
    if (_levels.empty()) {
        engine::Log::Error("HouseRobberyMinigameManager: no levels");
        return;
    }
    const int count = static_cast<int>(_levels.size());
    // Wraps the index in both directions. With 3 levels, 7 gives 1, and -1 gives (-1 + 3) % 3 = 2,
    // where a plain % would leave -1.
    const auto& level =
        _levels[static_cast<size_t>(((minigameLevelIndex % count) + count) % count)];
    // Created under this object, so the scenery search below also reaches into the new level.
    auto* data = engine::Instantiate<HouseRobberyLevelData>(level, transform());
    if (!data) {
        engine::Log::Error("HouseRobberyMinigameManager: level {} has no HouseRobberyLevelData",
                           level.path);
        return;
    }
    _currentLevel = engine::Ref<HouseRobberyLevelData>(data);
    if (_camera) {
        _houseRobberyCamera =
            engine::Ref<HouseRobberyCamera>(_camera->GetComponent<HouseRobberyCamera>());
        // Only subscribed here; the intro itself starts after activation, so its end cannot be
        // missed.
        if (auto* c = _houseRobberyCamera.get()) {
            c->CameraSet.Remove(this, &HouseRobberyMinigameManager::OnCameraSet);
            c->CameraSet.Add(this, &HouseRobberyMinigameManager::OnCameraSet);
        }
    }
    if (auto* d = _cameraAnimEventTriggerDetector.get()) {
        d->AnimEventOccured.Remove(this, &HouseRobberyMinigameManager::OnCameraAnimEventOccured);
        d->AnimEventOccured.Add(this, &HouseRobberyMinigameManager::OnCameraAnimEventOccured);
    }
    // The minigame goes live after this: "active" is the scenery's own switch.
    for (auto* scenery : GetComponentsInChildren<HouserRobberyEnvironmentCollider>(true))
        if (scenery->gameObject()->activeSelf())
            scenery->OnEnvironmentClick.Add(this, &HouseRobberyMinigameManager::ShakeCollectibles);
    // Decoys are started at once and answer taps during the intro, while true objects wait for
    // their room. They get no HUD picture.
    _otherCollectibles.clear();
    if (auto* parent = _otherCollectiblesParent.get()) {
        for (auto* decoy : parent->GetComponentsInChildren<HouseRobberyCollectible>(true)) {
            _otherCollectibles.emplace_back(decoy);
            decoy->Initialize(_camera ? _camera->transform() : nullptr, this, nullptr);
            decoy->GameStarted();
            decoy->FalseCollected.Add(this, &HouseRobberyMinigameManager::OnFalseCollected);
        }
    }
    // This and the next check only log; setup carries on with what there is.
    if (Count() < HouseRobberyLevelData::kFewestCollectibles)
        engine::Log::Error(
            "HouseRobberyMinigameManager: {} collectibles in {}; two or more are needed", Count(),
            level.path);
    if (static_cast<int>(_images.size()) < Count())
        engine::Log::Error("HouseRobberyMinigameManager: {} HUD pictures for {} collectibles",
                           _images.size(), Count());
    for (int i = 0; i < Count(); ++i) {
        HouseRobberyCollectible* c = At(i);
        if (!c) continue;
        c->Collected.Add(this, &HouseRobberyMinigameManager::OnCollected);
        c->AnimFinished.Add(this, &HouseRobberyMinigameManager::OnAnimFinished);
        // With 3 pictures for 4 objects the last gets null: it can still be stolen, but nothing
        // lights up for it.
        engine::Image* image =
            i < static_cast<int>(_images.size()) ? _images[static_cast<size_t>(i)].get() : nullptr;
        c->Initialize(_camera ? _camera->transform() : nullptr, this, image);
    }
}

void HouseRobberyMinigameManager::OnJustAfterMiniGameActivated() {
    if (auto* c = _houseRobberyCamera.get()) c->Initialize();
    Trigger(_doorAnimator, "Enter");
    // A step left from before must not fire into the new intro.
    if (_delayedCall) _delayedCall->Cancel(false);
    // The callback holds a reference that it tests when it fires, because the manager may be gone
    // by then.
    engine::Ref<HouseRobberyMinigameManager> self(this);
    auto& call = engine::Tween::DelayedCall(gameObject(), kHudDelay, [self] {
        if (auto* m = self.get()) m->Trigger(m->_uiAnimator, "Enter");
    });
    _delayedCall = Utilities::LTweenExtension::GetWrapped(call, gameObject());
}

// Covers from up to but not including to. GameStarted comes before Shake, so an object can already
// be tapped when it draws attention to itself.
void HouseRobberyMinigameManager::StartRoom(int from, int to) {
    for (int i = from; i < to; ++i)
        if (HouseRobberyCollectible* c = At(i)) {
            c->GameStarted();
            c->Shake();
        }
}

void HouseRobberyMinigameManager::OnCameraSet() {
    // One shot, so a later CameraSet cannot start the first room again.
    if (auto* c = _houseRobberyCamera.get())
        c->CameraSet.Remove(this, &HouseRobberyMinigameManager::OnCameraSet);
    // With an empty first room everything waits here, since no steal would open the second.
    StartRoom(0, Half() == 0 ? Count() : Half());
}

void HouseRobberyMinigameManager::OnCameraAnimEventOccured(const std::string& text) {
    // Other texts from the camera's animations are ignored. When Half() is 0, OnCameraSet has
    // already started everything.
    if (text != "CameraNewRoom" || Half() == 0) return;
    StartRoom(Half(), Count());
}

// Answers a click on the scenery. It goes over both rooms, as Shake does not ask whether an object
// has started; stolen ones ignore it.
void HouseRobberyMinigameManager::ShakeCollectibles() {
    VibrationManager::Vibrate(HapticKind::Failure);
    for (int i = 0; i < Count(); ++i) {
        engine::Ref<HouseRobberyCollectible> c(At(i));
        // Stand-alone calls, so one pending when the level goes is skipped, not run on it.
        engine::Tween::DelayedCall(kShakeDelay, [c] {
            if (auto* p = c.get()) p->Shake();
        });
    }
}

// Gives the feedback for a theft only. Progress is counted in OnAnimFinished, so the camera does
// not leave while the last animation is still running.
void HouseRobberyMinigameManager::OnCollected(HouseRobberyCollectible* collectible, int, int) {
    if (collectible) collectible->Collected.Remove(this, &HouseRobberyMinigameManager::OnCollected);
    Trigger(_tutorialAnimator, "Exit");
    VibrationManager::Vibrate(HapticKind::MediumImpact);
}

void HouseRobberyMinigameManager::OnFalseCollected(HouseRobberyCollectible*) {
    VibrationManager::Vibrate(HapticKind::Failure);
}

void HouseRobberyMinigameManager::SetImages(int from, int to, bool active) {
    // Also stops at the end of _images: from 2 to 4 with 3 pictures touches only picture 2.
    for (int i = from; i < to && i < static_cast<int>(_images.size()); ++i)
        if (auto* image = _images[static_cast<size_t>(i)].get())
            image->gameObject()->SetActive(active);
}

void HouseRobberyMinigameManager::OnAnimFinished(HouseRobberyCollectible* collectible) {
    // Unsubscribing makes an object count once, however many events its detector sends later.
    if (collectible)
        collectible->AnimFinished.Remove(this, &HouseRobberyMinigameManager::OnAnimFinished);
    if (_finished) return;
    ++_collectedCount;
    const int half = Half();
    // Counts finished animations, in whatever order they end. With 4 objects and a half of 2, the
    // second moves the camera, the third does nothing here and the fourth wins. Testing for
    // equality lets the move happen once. A half of 0 never matches, since the count is at least 1
    // by now.
    if (_collectedCount == half) {
        Trigger(_uiAnimator, "Enter");
        Trigger(_cameraAnimator, "Transition");
        if (_delayedCall) _delayedCall->Cancel(false);
        engine::Ref<HouseRobberyMinigameManager> self(this);
        // The pictures change kSwapDelay after the HUD trigger: those of the first room go off and
        // the rest come on. The half is captured, so the swap uses the value that set it off.
        auto& call = engine::Tween::DelayedCall(gameObject(), kSwapDelay, [self, half] {
            HouseRobberyMinigameManager* m = self.get();
            if (!m) return;
            m->SetImages(0, half, false);
            m->SetImages(half, m->Count(), true);
        });
        _delayedCall = Utilities::LTweenExtension::GetWrapped(call, gameObject());
    } else if (_collectedCount >= Count()) {
        // Tells the objects first, which makes them refuse further thefts; _finished then stops
        // this method from counting on.
        GameFinished.Raise();
        _finished = true;
        // A picture swap still pending must not run after the win.
        if (_delayedCall) _delayedCall->Cancel(false);
        FinishMiniGame(true, kWinFinishDelay);
    }
}

// Decoys are subscribed to without a Remove before the Add, so this must run before the next
// activation, or one false tap would be handled twice.
void HouseRobberyMinigameManager::OnJustBeforeMiniGameDeActivated() {
    for (auto& d : _otherCollectibles)
        if (auto* decoy = d.get())
            decoy->FalseCollected.Remove(this, &HouseRobberyMinigameManager::OnFalseCollected);
}

}  // namespace GameMechBehaviours::MiniGames::HouseRobbery
