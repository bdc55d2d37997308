/*
 * Runs one level from its opening animation to its result. Initialize links the lover's fit and
 * the timer's expiry to OnSuccess and OnFail; StartTheLevel then triggers the room's animation,
 * and StartGameplay brings out the lover and starts the clock. The two outcome handlers only stop
 * play and trigger animations. OnEnd is raised by InvokeSuccess and InvokeFailed, which are
 * registered as operations for authored events, so the result reaches listeners only when those
 * are called.
 */
#include "minigames/fitinthecloset/fit_in_the_closet_level_manager.h"

#include "core/feedback/vibration_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "minigames/fitinthecloset/fit_in_the_closet_playboy_behaviour.h"
#include "minigames/fitinthecloset/fit_in_the_closet_timer.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

ENGINE_REGISTER_COMPONENT(FitInTheClosetLevelManager);

namespace {
const int kStart = engine::Animator::StringToHash("Start");
const int kFail = engine::Animator::StringToHash("Fail");
const int kSuccess = engine::Animator::StringToHash("Success");
const int kEnter = engine::Animator::StringToHash("Enter");
const int kExit = engine::Animator::StringToHash("Exit");

// A missing animator is skipped, so a level without one of them still runs the rest of its
// sequence.
void Trigger(const engine::Ref<engine::Animator>& animator, int id) {
    if (auto* a = animator.get()) a->SetTrigger(id);
}
}  // namespace

void FitInTheClosetLevelManager::RegisterOperations(
    engine::Operations<FitInTheClosetLevelManager>& ops) {
    using T = FitInTheClosetLevelManager;
    ops.Add("StartGameplay", &T::StartGameplay);
    ops.Add("KnockDoor", &T::KnockDoor);
    ops.Add("InvokeSuccess", &T::InvokeSuccess);
    ops.Add("InvokeFailed", &T::InvokeFailed);
    ops.Add("DeactivatePlayboyBody", &T::DeactivatePlayboyBody);
}

void FitInTheClosetLevelManager::Reflect(engine::Fields& f) {
    f.Field("PlayboyBehaviour", PlayboyBehaviour);
    f.Field("EndTransform", EndTransform);
    f.Field("EnvironmentAnimator", EnvironmentAnimator);
    f.Field("HusbandAnimator", HusbandAnimator);
    f.Field("Camera", Camera);
    f.Field("ScaredManIcon", ScaredManIcon);
    f.Field("KnockParticle", KnockParticle);
}

FitInTheClosetTimer* FitInTheClosetLevelManager::Timer() const {
    return _timer.get();
}

// Null means that no icon was authored, so callers must accept a null sprite.
engine::Sprite* FitInTheClosetLevelManager::ScaredManSprite() const {
    return ScaredManIcon.empty() ? nullptr : engine::Sprite::Load(ScaredManIcon);
}

void FitInTheClosetLevelManager::Initialize(FitInTheClosetTimer* timer) {
    // IsFinished also covers the time before play: it stays true until StartGameplay's delayed
    // call starts the clock.
    IsFinished = true;
    // The fit event is subscribed only when the lover reports a successful Initialize.
    if (auto* lover = PlayboyBehaviour.get(); lover && lover->Initialize())
        lover->OnFit.Add(this, &FitInTheClosetLevelManager::OnSuccess);
    _timer = engine::Ref<FitInTheClosetTimer>(timer);
    if (timer) timer->OnTimesUp.Add(this, &FitInTheClosetLevelManager::OnFail);
}

void FitInTheClosetLevelManager::StartTheLevel() {
    Trigger(EnvironmentAnimator, kStart);
}

// The lover is activated at once, while the clock starts kClockDelay (1 s) later, so the timer's
// enter animation gets a head start.
void FitInTheClosetLevelManager::StartGameplay() {
    auto* timer = _timer.get();
    if (timer) Trigger(timer->Animator, kEnter);
    engine::Tween::DelayedCall(gameObject(), kClockDelay, [this] {
        // Cleared before StartTimer, so the level already counts as in play when the clock begins.
        IsFinished = false;
        if (auto* t = _timer.get()) t->StartTimer();
    });
    if (auto* lover = PlayboyBehaviour.get()) lover->gameObject()->SetActive(true);
}

void FitInTheClosetLevelManager::KnockDoor() {
    Managers::VibrationManager::Vibrate(HapticKind::HeavyImpact);
}

void FitInTheClosetLevelManager::InvokeSuccess() {
    OnEnd.Raise(true);
}

// The loss is reported 0.4 s after the call, unlike InvokeSuccess, which raises OnEnd immediately.
void FitInTheClosetLevelManager::InvokeFailed() {
    engine::Tween::DelayedCall(gameObject(), kFailedDelay, [this] { OnEnd.Raise(false); });
}

void FitInTheClosetLevelManager::DeactivatePlayboyBody() {
    if (auto* lover = PlayboyBehaviour.get()) lover->gameObject()->SetActive(false);
}

void FitInTheClosetLevelManager::OnSuccess() {
    IsFinished = true;
    auto* timer = _timer.get();
    if (timer) {
        Trigger(timer->Animator, kExit);
        // The fit ends the clock now: a time-out during the lover's move must not lose it.
        timer->IsTimeTicking = false;
        timer->OnTimesUp.Remove(this, &FitInTheClosetLevelManager::OnFail);
    }
    auto* lover = PlayboyBehaviour.get();
    if (lover) Trigger(lover->Animator, kSuccess);
    // The room and the husband react 0.3 s after the lover's own success trigger. The move then
    // takes 0.2 s, so the final cleanup comes about 0.5 s after the fit.
    engine::Tween::DelayedCall(gameObject(), kSuccessDelay, [this] {
        Trigger(EnvironmentAnimator, kSuccess);
        Trigger(HusbandAnimator, kSuccess);
        auto* body = PlayboyBehaviour.get();
        if (!body) return;
        // Without an EndTransform the lover moves to where he already stands, so the tween still
        // runs and its completion still does the unsubscribing.
        const engine::Vector3 to =
            EndTransform ? EndTransform->position() : body->transform()->position();
        engine::Tween::Move(body->gameObject(), to, kMoveSeconds).SetOnComplete([this] {
            if (auto* t = _timer.get()) {
                t->IsTimeTicking = false;
                t->OnTimesUp.Remove(this, &FitInTheClosetLevelManager::OnFail);
            }
            if (auto* l = PlayboyBehaviour.get())
                l->OnFit.Remove(this, &FitInTheClosetLevelManager::OnSuccess);
        });
    });
}

// Unsubscribing from OnTimesUp here means a later expiry of the same timer cannot fail this level
// twice. The lover is disposed last, after the fail triggers have been set.
void FitInTheClosetLevelManager::OnFail() {
    IsFinished = true;
    auto* timer = _timer.get();
    if (timer) {
        Trigger(timer->Animator, kExit);
        timer->OnTimesUp.Remove(this, &FitInTheClosetLevelManager::OnFail);
    }
    auto* lover = PlayboyBehaviour.get();
    if (lover) Trigger(lover->Animator, kFail);
    Trigger(EnvironmentAnimator, kFail);
    Trigger(HusbandAnimator, kFail);
    if (lover) lover->Dispose();
}

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
