/*
 * Runs a level from the vault shot to success or death by wiring the thief, the camera rig and the
 * tap listener together through events. Initialize and SetThief have to come before
 * SetThiefLateCall, which subscribes the handlers and starts the vault shot. The rig's OnStartGame
 * then leads to ThiefRunStart, and later events end in OnDeath, OnSuccess or the opening of the
 * vault. Each of these handlers removes its own subscription when it runs, so it answers once per
 * setup.
 */
#include "minigames/dodgethief/dodge_thief_level_manager.h"

#include "core/feedback/vibration_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/rope/rope_particle_attachment.h"
#include "engine/tween/tween.h"
#include "minigames/dodgethief/dodge_thief_camera_behaviour.h"
#include "minigames/dodgethief/dodge_thief_tap_input_listener.h"
#include "minigames/dodgethief/thief_body_controller.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

ENGINE_REGISTER_COMPONENT(DodgeThiefLevelManager);

namespace {
const int kShowVault = engine::Animator::StringToHash("ShowVault");
}

void DodgeThiefLevelManager::Reflect(engine::Fields& f) {
    f.Field("LevelType", LevelType);
    f.Field("_thiefBodyControllers", _thiefBodyControllers);
    f.Field("_transform1", _transform1);
    f.Field("_transform2", _transform2);
    f.Field("_glassWindow", _glassWindow);
    f.Field("_ropeParticleAttachment", _ropeParticleAttachment);
}

void DodgeThiefLevelManager::Initialize(DodgeThiefTapInputListener* listener) {
    _tapInputListener = engine::Ref<DodgeThiefTapInputListener>(listener);
}

// Takes the first thief in the list and ignores the rest. An empty list is logged and leaves the
// current thief as it was.
void DodgeThiefLevelManager::SetThief() {
    if (_thiefBodyControllers.empty()) {
        engine::Log::Error("DodgeThiefLevelManager {}: the level has no thief", name());
        return;
    }
    _thiefBodyController = _thiefBodyControllers.front();
}

// Stops with an error when SetThief found no thief. A missing listener or rig is tolerated, but
// without a rig nothing here subscribes to the start or the finish.
void DodgeThiefLevelManager::SetThiefLateCall() {
    ThiefBodyController* thief = _thiefBodyController.get();
    if (!thief) {
        engine::Log::Error("DodgeThiefLevelManager {}: no thief to play", name());
        return;
    }
    auto* listener = _tapInputListener.get();
    if (listener) listener->gameObject()->SetActive(true);
    thief->Initialize(listener, LevelType);
    auto* rig = thief->CameraBehaviour.get();
    if (rig) {
        rig->Initialize(thief);
        rig->OnFinish.Add(this, &DodgeThiefLevelManager::LevelFinished);
    }
    thief->OnCaught.Add(this, &DodgeThiefLevelManager::ShowRewarded);
    // Each pass goes straight from the thief to the rig's counter, which answers with OnFinish on
    // the pass after the last obstacle.
    if (rig) thief->OnPassed.Add(rig, &DodgeThiefCameraBehaviour::ObstaclePassed);
    thief->OnVaultOpen.Add(this, &DodgeThiefLevelManager::OpenVault);
    if (rig) rig->OnStartGame.Add(this, &DodgeThiefLevelManager::ThiefRunStart);
    thief->gameObject()->SetActive(true);
    if (LevelType == Type::Vertical) {
        SetCharIdle();
        if (auto* rope = _ropeParticleAttachment.get()) rope->set_target(thief->RopeAttach.get());
    }
    // Comes last, so the handlers are already in place when the rig's animation raises its start
    // event.
    BeginShowingVaultSession();
}

void DodgeThiefLevelManager::BeginShowingVaultSession() {
    auto* thief = _thiefBodyController.get();
    if (auto* rig = thief ? thief->_cameraAnimator.get() : nullptr) rig->SetTrigger(kShowVault);
}

void DodgeThiefLevelManager::SetCharIdle() {
    auto* thief = _thiefBodyController.get();
    if (auto* a = thief ? thief->Animator.get() : nullptr) a->SetTrigger("Idle");
}

// A Horizontal level accepts input at once; a Vertical one first plays the start animation, turns
// the window and moves the thief into place.
void DodgeThiefLevelManager::ThiefRunStart() {
    ThiefBodyController* thief = _thiefBodyController.get();
    if (auto* rig = thief ? thief->CameraBehaviour.get() : nullptr)
        rig->OnStartGame.Remove(this, &DodgeThiefLevelManager::ThiefRunStart);
    if (!thief) return;
    auto* listener = _tapInputListener.get();
    auto* prompt = thief->TapText.get();
    if (LevelType == Type::Horizontal) {
        if (listener) listener->gameObject()->SetActive(true);
        thief->RegisterInputManager();
        if (prompt) prompt->gameObject()->SetActive(true);
        return;
    }
    if (auto* a = thief->Animator.get()) a->SetTrigger("Start");
    if (auto* window = _glassWindow.get())
        engine::Tween::RotateAroundLocal(window->gameObject(), {0, 0, 1}, kWindowDegrees,
                                         kWindowSeconds);
    // In a Vertical level _transform1 is the spot the thief steps to; in a Horizontal one
    // OpenVault uses it as the door. When it is unset, the thief moves to where it already stands,
    // so the completion step below is still reached.
    const engine::Vector3 to =
        _transform1 ? _transform1->position() : thief->transform()->position();
    engine::Ref<ThiefBodyController> thiefRef(thief);
    // Input and the prompt wait for the end of the move, so the player cannot act during the step
    // in. The thief is held through a Ref and checked again, because it may be gone by then.
    engine::Tween::Move(thief->gameObject(), to, kStepInSeconds).SetOnComplete([this, thiefRef] {
        auto* t = thiefRef.get();
        if (!t) return;
        t->RegisterInputManager();
        if (auto* l = _tapInputListener.get()) l->gameObject()->SetActive(true);
        if (auto* p = t->TapText.get()) p->gameObject()->SetActive(true);
    });
}

void DodgeThiefLevelManager::ShowRewarded() {
    if (auto* thief = _thiefBodyController.get())
        thief->OnCaught.Remove(this, &DodgeThiefLevelManager::ShowRewarded);
    OnDeath.Raise();
}

// Also unhooks the rig's counter from OnPassed, because another pass after the finish would raise
// OnFinish again.
void DodgeThiefLevelManager::LevelFinished() {
    ThiefBodyController* thief = _thiefBodyController.get();
    if (auto* rig = thief ? thief->CameraBehaviour.get() : nullptr) {
        rig->OnFinish.Remove(this, &DodgeThiefLevelManager::LevelFinished);
        thief->OnPassed.Remove(rig, &DodgeThiefCameraBehaviour::ObstaclePassed);
    }
    OnSuccess.Raise();
}

// The steps run in a chain: the door turns, then the wheel, then the success vibration plays. A
// missing door starts the wheel at once, and a missing wheel goes straight to the vibration.
void DodgeThiefLevelManager::OpenVault() {
    if (auto* thief = _thiefBodyController.get())
        thief->OnVaultOpen.Remove(this, &DodgeThiefLevelManager::OpenVault);
    // Placed after the unsubscribe, so a Vertical level drops the handler too, though it has no
    // door to turn.
    if (LevelType == Type::Vertical) return;
    engine::Transform* door = _transform1.get();
    engine::Ref<engine::Transform> wheel = _transform2;
    // Captures the wheel as a Ref by value, because it runs after this method has returned and the
    // wheel may be gone when the door stops.
    auto turnWheel = [wheel] {
        if (auto* w = wheel.get()) {
            engine::Tween::RotateAroundLocal(w->gameObject(), {0, 1, 0}, kVaultWheelDegrees,
                                             kVaultSeconds)
                .SetOnComplete([] { Managers::VibrationManager::Vibrate(HapticKind::Success); });
        } else {
            Managers::VibrationManager::Vibrate(HapticKind::Success);
        }
    };
    if (!door) {
        turnWheel();
        return;
    }
    engine::Tween::RotateAroundLocal(door->gameObject(), {0, 0, 1}, kVaultDoorDegrees,
                                     kVaultSeconds)
        .SetOnComplete(turnWheel);
}

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
