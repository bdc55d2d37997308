/*
 * Drives the thief through a level as a set of flags moved on by the touch, animation clips and
 * triggers. Initialize hooks up the limbs, RegisterInputManager waits for the touch, and
 * OnTouchInput sets the speed and leads to Run, but Update moves nothing until a clip calls
 * Running. At an obstacle JumpAndActivateInput starts the jump, ActivateIKFromAnim slows time and
 * freezes the animator for posing, and LaserObstaclePassed or ThiefCaught switches the animator
 * back on. Deregister undoes the subscriptions to limbs and input.
 */
#include "minigames/dodgethief/thief_body_controller.h"

#include "core/feedback/vibration_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "minigames/dodgethief/dodge_thief_body_part_behaviour.h"
#include "minigames/dodgethief/dodge_thief_camera_behaviour.h"
#include "minigames/dodgethief/dodge_thief_tap_input_listener.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

ENGINE_REGISTER_COMPONENT(ThiefBodyController);

namespace {
// Hashed once at load, so the animator calls below pass numbers instead of text.
const int kShocked = engine::Animator::StringToHash("Shocked");
const int kJump = engine::Animator::StringToHash("Jump");
const int kLand = engine::Animator::StringToHash("Land");
const int kVictory = engine::Animator::StringToHash("Victory");
const int kJumpCont = engine::Animator::StringToHash("JumpCont");
const int kMove = engine::Animator::StringToHash("Move");
const int kTap = engine::Animator::StringToHash("Tap");
const int kRun = engine::Animator::StringToHash("Run");
}  // namespace

void ThiefBodyController::RegisterOperations(engine::Operations<ThiefBodyController>& ops) {
    // Clips call these methods by the quoted names, so a method renamed in code must keep its
    // string here.
    ops.Add("Running", &ThiefBodyController::Running);
    ops.Add("ActivateIKFromAnim", &ThiefBodyController::ActivateIKFromAnim);
    ops.Add("DeactivateIK", &ThiefBodyController::DeactivateIK);
    ops.Add("OnVictory", &ThiefBodyController::OnVictory);
    ops.Add("ShowRewarded", &ThiefBodyController::ShowRewarded);
    // Landing clips run on with it: nothing else clears IsJumped for the next obstacle.
    ops.Add("Run", &ThiefBodyController::Run);
}

void ThiefBodyController::Reflect(engine::Fields& f) {
    f.Field("_bodyPartBehaviours", _bodyPartBehaviours);
    f.Field("_jumpTarget1", _jumpTarget1);
    f.Field("_jumpTarget2", _jumpTarget2);
    f.Field("_cameraAnimator", _cameraAnimator);
    f.Field("CameraBehaviour", CameraBehaviour);
    f.Field("TapText", TapText);
    f.Field("MoveSpeed", MoveSpeed);
    f.Field("SlowMotionSpeed", SlowMotionSpeed);
    f.Field("RopeAttach", RopeAttach);
}

void ThiefBodyController::Initialize(DodgeThiefTapInputListener* tapInputListener, Type levelType) {
    // Zero speed until the touch: a Running event before it lets Update run, but each step is
    // zero.
    _moveSpeed = 0;
    LevelType = levelType;
    _inputListener = engine::Ref<DodgeThiefTapInputListener>(tapInputListener);
    IsCaught = false;
    Animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (_bodyPartBehaviours.empty())
        engine::Log::Error("ThiefBodyController {}: the thief has no limbs to pose", name());
    for (auto& l : _bodyPartBehaviours) {
        auto* limb = l.get();
        // Empty slots in the authored list are skipped here and in the other loops over the limbs.
        if (!limb) continue;
        limb->Initialize();
        limb->HandleRegisters(true);
        limb->OnSafeReached.Add(this, &ThiefBodyController::OnCorrectCheck);
    }
}

DodgeThiefTapInputListener* ThiefBodyController::InputListener() const {
    return _inputListener.get();
}

void ThiefBodyController::RegisterInputManager() {
    if (auto* listener = _inputListener.get())
        listener->OnTouch.Add(this, &ThiefBodyController::OnTouchInput);
}

void ThiefBodyController::Deregister() {
    // OnTouchInput has already dropped this listener if the tap came; this covers a level left
    // before it.
    if (auto* listener = _inputListener.get())
        listener->OnTouch.Remove(this, &ThiefBodyController::OnTouchInput);
    for (auto& l : _bodyPartBehaviours) {
        auto* limb = l.get();
        if (!limb) continue;
        limb->HandleRegisters(false);
        limb->OnSafeReached.Remove(this, &ThiefBodyController::OnCorrectCheck);
    }
}

// Works once per registration: it removes itself and switches the listener's object off before
// anything moves, so a second tap cannot restart the opening.
void ThiefBodyController::OnTouchInput() {
    auto* listener = _inputListener.get();
    if (listener) {
        listener->OnTouch.Remove(this, &ThiefBodyController::OnTouchInput);
        listener->gameObject()->SetActive(false);
    }
    Managers::VibrationManager::Vibrate(HapticKind::LightImpact);
    if (auto* prompt = TapText.get()) prompt->SetTrigger(kTap);
    _moveSpeed = MoveSpeed;
    // A horizontal level runs at once; a vertical one first swings through the two jump targets.
    if (LevelType == Type::Horizontal) {
        Run();
        return;
    }
    if (auto* a = Animator.get()) a->SetTrigger(kJumpCont);
    if (auto* rig = _cameraAnimator.get()) rig->SetTrigger("CameraCont");
    auto* first = _jumpTarget1.get();
    auto* second = _jumpTarget2.get();
    // A missing first target means staying in place, and a missing second one means staying at the
    // first, so the chain still reaches Run.
    const engine::Vector3 to1 = first ? first->position() : transform()->position();
    const engine::Vector3 to2 = second ? second->position() : to1;
    // The second move starts only when the first is complete, so the two never compete for the
    // position. Run follows after both, 0.3 + 0.3 = 0.6 seconds of tween time.
    engine::Tween::Move(gameObject(), to1, kJumpStepSeconds).SetOnComplete([this, to2] {
        engine::Tween::Move(gameObject(), to2, kJumpStepSeconds).SetOnComplete([this] {
            if (auto* prompt = TapText.get()) prompt->gameObject()->SetActive(false);
            Run();
        });
    });
}

// Sets the clip going but not the body: movement also needs IsRunning, which Running sets.
// Clearing IsJumped ends the jump that JumpAndActivateInput marked.
void ThiefBodyController::Run() {
    IsJumped = false;
    engine::Time::set_timeScale(1.f);
    if (auto* a = Animator.get()) a->SetBool(kRun, true);
}

void ThiefBodyController::Running() {
    IsRunning = true;
}

void ThiefBodyController::Update() {
    // IsRunning stays set during a jump, so the body keeps travelling across the obstacle while
    // the limbs are posed.
    if (!IsRunning || IsCaught) return;
    // At a speed of 0.4 and a frame of 0.02 seconds the step is 0.008 units.
    const float step = _moveSpeed * engine::Time::deltaTime();
    engine::Transform* t = transform();
    if (LevelType == Type::Horizontal) {
        t->set_position(t->position() + t->forward() * step);
        return;
    }
    const engine::Vector3 down{0.f, -step, 0.f};
    t->set_position(t->position() + down);
    // The rig gets the same offset as the thief, which keeps the distance between them constant on
    // the way down.
    if (auto* rig = CameraBehaviour.get()) {
        engine::Transform* r = rig->transform();
        r->set_position(r->position() + down);
    }
}

// Only marks and starts the jump; slow motion and limb control wait for ActivateIKFromAnim.
void ThiefBodyController::JumpAndActivateInput() {
    IsJumped = true;
    if (auto* a = Animator.get()) {
        a->SetBool(kRun, false);
        a->SetTrigger(kJump);
    }
}

void ThiefBodyController::ActivateIKFromAnim() {
    ActivateIK(true);
    engine::Time::set_timeScale(SlowMotionSpeed);
    // With the animator off, the clip stops advancing while the limbs are posed. DeactivateIK does
    // not turn it on again; LaserObstaclePassed and ThiefCaught do.
    if (auto* a = Animator.get()) a->set_enabled(false);
}

void ThiefBodyController::DeactivateIK() {
    engine::Time::set_timeScale(1.f);
    ActivateIK(false);
}

void ThiefBodyController::ActivateIK(bool isActive) {
    for (auto& l : _bodyPartBehaviours)
        if (auto* limb = l.get()) limb->SetActivation(isActive);
}

// Runs each time a limb reports safe and does nothing until the last one has: with three of four
// safe it returns in the first loop. Then it locks the limbs and restores normal speed, leaving
// the animator off until the obstacle is passed.
void ThiefBodyController::OnCorrectCheck() {
    for (auto& l : _bodyPartBehaviours)
        if (auto* limb = l.get(); limb && !limb->IsSafe) return;
    for (auto& l : _bodyPartBehaviours)
        if (auto* limb = l.get()) limb->Enabled = false;
    engine::Time::set_timeScale(1.f);
    Managers::VibrationManager::Vibrate(HapticKind::LightImpact);
}

void ThiefBodyController::LaserObstaclePassed() {
    ActivateIK(false);
    // The vertical camera is told through its behaviour, the horizontal one through an animator
    // trigger.
    if (LevelType == Type::Vertical) {
        if (auto* rig = CameraBehaviour.get()) rig->ObstaclePassed();
    } else {
        if (auto* rig = _cameraAnimator.get()) rig->SetTrigger(kMove);
    }
    if (auto* a = Animator.get()) {
        a->set_enabled(true);
        a->SetTrigger(kLand);
    }
    // OnCorrectCheck ends slow motion once all limbs read as safe, so their state is reset before
    // the next obstacle.
    for (auto& l : _bodyPartBehaviours)
        if (auto* limb = l.get()) limb->ResetSafety(true);
    engine::Time::set_timeScale(1.f);
}

void ThiefBodyController::ThiefCaught() {
    engine::Time::set_timeScale(1.f);
    if (auto* a = Animator.get()) a->set_enabled(true);
    // IsCaught stops Update and also makes OnTriggerEnter ignore the vault. OnCaught is not raised
    // here but later, by ShowRewarded.
    IsCaught = true;
    IsRunning = false;
    if (auto* a = Animator.get()) a->SetTrigger(kShocked);
}

// Second half of the win: OnVaultOpen went out when the vault was touched, OnPassed follows when
// this is called.
void ThiefBodyController::OnVictory() {
    OnPassed.Raise();
}

void ThiefBodyController::ShowRewarded() {
    OnCaught.Raise();
}

// The vault. Several of the thief's volumes reach it; the first stops the run and the rest
// find it stopped.
void ThiefBodyController::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag(kFinishTag) || !IsRunning || IsCaught) return;
    IsRunning = false;
    if (auto* a = Animator.get()) {
        a->SetBool(kRun, false);
        a->SetTrigger(kVictory);
    }
    OnVaultOpen.Raise();
}

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
