/*
 * Steers a chase along splines by setting follow speeds: zero to stop, a boost at the start, a
 * slow-down after a hit. InstantiateLevel builds the level and Init publishes the controller and
 * starts the intro after a delay; from there the named operations of the level and the controller
 * drive each stage. The level reaches the controller through Instance(), so its operations do
 * nothing before Init. Timed speed changes are kept in _pendingSpeeds so that the finish can
 * cancel them, and _finished keeps late events from starting the runners again.
 */
#include "minigames/cameramanchase/cameraman_chase_controller.h"

#include "core/feedback/vibration_manager.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "minigames/cameramanchase/cameraman_chase_player.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(CameramanChaseLevel);
ENGINE_REGISTER_COMPONENT(CameramanChaseController);

namespace {
// Filled by Init rather than on creation, so Instance() gives null until then; a later Init puts
// its own controller in place. The static reset empties it again.
engine::Ref<CameramanChaseController>& InstanceRef() {
    static engine::Ref<CameramanChaseController> instance;
    return instance;
}
ENGINE_STATIC_RESET([] { InstanceRef() = {}; });

void Trigger(engine::Animator* animator, const char* name) {
    if (animator) animator->SetTrigger(name);
}
}  // namespace

void CameramanChaseLevel::Reflect(engine::Fields& f) {
    f.Field("_momStartAnimator", _momStartAnimator);
    f.Field("_momStartObject", _momStartObject);
    f.Field("_momRunningAnimator", _momRunningAnimator);
    f.Field("_momRunningObject", _momRunningObject);
    f.Field("_momSplineFollower", _momSplineFollower);
    f.Field("_playerController", _playerController);
    f.Field("_cameraSplineFollower", _cameraSplineFollower);
    f.Field("_cameraParent", _cameraParent);
    f.Field("CameraObjects_Main", CameraObjects_Main);
    f.Field("CameraObjects_Tmp", CameraObjects_Tmp);
}

void CameramanChaseLevel::RegisterOperations(engine::Operations<CameramanChaseLevel>& ops) {
    ops.Add("OnStartAnimFinished", &CameramanChaseLevel::OnStartAnimFinished);
    ops.Add("OnTargetReachedFinish", &CameramanChaseLevel::OnTargetReachedFinish);
    ops.Add("OnPlayerReachedFinish", &CameramanChaseLevel::OnPlayerReachedFinish);
}

// Handles the two lists separately, hiding everything before showing one prop. With 3 main props
// and 2 temporary ones, item 2 shows the last main prop, while the other list stays hidden and
// logs an error.
void CameramanChaseLevel::ShowCameraProps(int item) {
    auto show = [item](const std::vector<engine::Ref<engine::GameObject>>& props,
                       const char* list) {
        for (const auto& prop : props)
            if (auto* go = prop.get()) go->SetActive(false);
        if (item < 0 || item >= static_cast<int>(props.size())) {
            engine::Log::Error("CameramanChaseLevel: {} has {} props, none for item {}", list,
                               props.size(), item);
            return;
        }
        if (auto* go = props[static_cast<size_t>(item)].get()) go->SetActive(true);
    };
    show(CameraObjects_Main, "CameraObjects_Main");
    show(CameraObjects_Tmp, "CameraObjects_Tmp");
}

// This and the next two operations only pass the call on. The level is built from a template, so
// it finds the controller through the static instance.
void CameramanChaseLevel::OnStartAnimFinished() {
    if (auto* c = CameramanChaseController::Instance()) c->OnStartAnimFinished();
}
void CameramanChaseLevel::OnTargetReachedFinish() {
    if (auto* c = CameramanChaseController::Instance()) c->OnTargetReachedFinish();
}
void CameramanChaseLevel::OnPlayerReachedFinish() {
    if (auto* c = CameramanChaseController::Instance()) c->OnPlayerReachedFinish();
}

CameramanChaseController* CameramanChaseController::Instance() {
    return InstanceRef().get();
}

void CameramanChaseController::Reflect(engine::Fields& f) {
    f.Field("_miniGameCamera", _miniGameCamera);
    f.Field("_miniGameCanvas", _miniGameCanvas);
    f.Field("_cameraAnimator", _cameraAnimator);
    f.Field("_inputHandler", _inputHandler);
    f.Field("_normalSpeed", _normalSpeed);
    f.Field("_slowSpeed", _slowSpeed);
    f.Field("_levels", _levels);
}

void CameramanChaseController::RegisterOperations(
    engine::Operations<CameramanChaseController>& ops) {
    ops.Add("OnCameraAnimationEnd", &CameramanChaseController::OnCameraAnimationEnd);
}

// Takes the player's handler off the input, which may outlive this controller. After a normal
// finish control is already off and this does nothing.
void CameramanChaseController::OnDestroy() {
    PlayerControl_Stop();
}

CameramanChaseLevel* CameramanChaseController::InstantiateLevel(int levelIndex) {
    // Also keeps the modulo below from dividing by zero.
    if (_levels.empty()) {
        engine::Log::Error("CameramanChaseController: no level templates to play level {}",
                           levelIndex);
        return nullptr;
    }
    const int count = static_cast<int>(_levels.size());
    // Wraps any level number into the list, negative ones too, since % keeps the sign of its left
    // side. With 3 templates, 7 gives 1, and -1 gives (-1 + 3) % 3 = 2.
    const int index = ((levelIndex % count) + count) % count;
    const engine::TemplateRef& level = _levels[static_cast<size_t>(index)];
    auto* built = engine::Instantiate<CameramanChaseLevel>(level, transform());
    if (!built) {
        engine::Log::Error("CameramanChaseController: level template {} has no CameramanChaseLevel",
                           level.path);
        return nullptr;
    }
    built->gameObject()->SetActive(true);
    // Set only on success; after a failure the previous level, if there is one, stays current.
    _currentLevel = engine::Ref<CameramanChaseLevel>(built);
    return built;
}

void CameramanChaseController::Init() {
    InstanceRef() = engine::Ref<CameramanChaseController>(this);
    _finished = false;
    engine::Tween::DelayedCall(gameObject(), kStartDelay, [this] { StartGameLate(); });
}

// Looks the level up when the delay ends, so InstantiateLevel may come after Init as long as it is
// done by then.
void CameramanChaseController::StartGameLate() {
    if (auto* level = _currentLevel.get()) Trigger(level->MomStartAnimator(), "Start");
    Trigger(_cameraAnimator.get(), "Start");
}

// Any missing link, be it level, player or follower, makes this a no-op, so delayed calls can use
// it without checks of their own.
void CameramanChaseController::SetPlayerSpeed(float speed) {
    CameramanChaseLevel* level = _currentLevel.get();
    PlayerController* player = level ? level->Player() : nullptr;
    if (auto* follower = player ? player->follower() : nullptr) follower->set_followSpeed(speed);
}

void CameramanChaseController::SetCameraSpeed(float speed) {
    CameramanChaseLevel* level = _currentLevel.get();
    if (auto* follower = level ? level->CameraSplineFollower() : nullptr)
        follower->set_followSpeed(speed);
}

// Ids are not taken out when their call has run, so the list may hold finished calls next to
// waiting ones until it is cleared here.
void CameramanChaseController::CancelPendingSpeeds() {
    for (uint64_t id : _pendingSpeeds) engine::Tween::Cancel(id);
    _pendingSpeeds.clear();
}

void CameramanChaseController::OnStartAnimFinished() {
    CameramanChaseLevel* level = _currentLevel.get();
    if (!level || _finished) return;
    if (auto* intro = level->MomStartObject()) intro->SetActive(false);
    if (auto* running = level->MomRunningObject()) running->SetActive(true);
    Managers::VibrationManager::Vibrate(HapticKind::Warning);
    PlayerControl_Start();
    SetPlayerSpeed(kBoostSpeed);
    // Ends the boost by going back to the normal speed. The camera isn't touched, as its follower
    // gets going in OnCameraAnimationEnd.
    _pendingSpeeds.push_back(engine::Tween::DelayedCall(gameObject(), kBoostSeconds, [this] {
                                 SetPlayerSpeed(_normalSpeed);
                             }).uniqueId());
    Trigger(level->MomRunningAnimator(), "Run");
    if (auto* mom = level->MomSplineFollower()) mom->set_followSpeed(kMomSpeed);
}

void CameramanChaseController::OnCameraAnimationEnd() {
    engine::Camera* camera = _miniGameCamera.get();
    CameramanChaseLevel* level = _currentLevel.get();
    engine::Transform* parent = level ? level->CameraParent() : nullptr;
    // Returning here also leaves the camera's follower without its starting speed.
    if (!camera || !parent) return;
    engine::GameObject* go = camera->gameObject();
    go->transform()->SetParent(parent, true);
    // Local zero is the parent's own position, so the camera glides from where the animation left
    // it onto the moving parent.
    engine::Tween::MoveLocal(go, engine::Vec3::zero, kCameraSettleSeconds);
    engine::Tween::Rotate(go, parent->eulerAngles(), kCameraSettleSeconds);
    // The player may have finished before the camera animation ended; starting the follower then
    // would undo the stop.
    if (!_finished) SetCameraSpeed(_normalSpeed);
}

void CameramanChaseController::OnObstacleHit() {
    if (_finished) return;
    CameramanChaseLevel* level = _currentLevel.get();
    PlayerController* player = level ? level->Player() : nullptr;
    Managers::VibrationManager::Vibrate(HapticKind::Failure);
    if (player) Trigger(player->animator(), "Stumble");
    // Only a runner at normal speed slows: a hit in the boost or in a slow-down just stumbles.
    engine::SplineFollower* follower = player ? player->follower() : nullptr;
    // The exact comparison relies on the follower returning the very value that was set, and on
    // the boost and slow speeds differing from _normalSpeed.
    if (follower && follower->followSpeed() == _normalSpeed) ObstacleHitLate();
}

// Slows down at once; only the return to normal is delayed. Player and camera change together so
// that the camera doesn't run ahead. As a hit while slow doesn't come here, slow-downs neither
// overlap nor get longer.
void CameramanChaseController::ObstacleHitLate() {
    SetPlayerSpeed(_slowSpeed);
    SetCameraSpeed(_slowSpeed);
    _pendingSpeeds.push_back(engine::Tween::DelayedCall(gameObject(), kSlowSeconds, [this] {
                                 SetPlayerSpeed(_normalSpeed);
                                 SetCameraSpeed(_normalSpeed);
                             }).uniqueId());
}

// Stops only the mom and leaves _finished alone, so the player runs on to the finish; the two
// arrivals may come in either order.
void CameramanChaseController::OnTargetReachedFinish() {
    CameramanChaseLevel* level = _currentLevel.get();
    if (!level) return;
    if (auto* mom = level->MomSplineFollower()) mom->set_followSpeed(0.f);
    Trigger(level->MomRunningAnimator(), "End");
}

void CameramanChaseController::OnPlayerReachedFinish() {
    if (_finished) return;
    // Set first, so that a repeated call can't raise OnFinish twice and a hit or the camera's end
    // no longer changes a speed.
    _finished = true;
    // A boost or slow-down still pending would set the runners going again after the stop.
    CancelPendingSpeeds();
    SetPlayerSpeed(0.f);
    SetCameraSpeed(0.f);
    PlayerControl_Stop();
    CameramanChaseLevel* level = _currentLevel.get();
    if (PlayerController* player = level ? level->Player() : nullptr)
        Trigger(player->animator(), "End");
    FinishTheGame();
}

void CameramanChaseController::FinishTheGame() {
    Managers::VibrationManager::Vibrate(HapticKind::Success);
    // Hands the delay to the listeners instead of waiting here.
    OnFinish.Raise(kFinishDelay);
}

void CameramanChaseController::PlayerControl_Start() {
    CameramanChaseLevel* level = _currentLevel.get();
    PlayerController* player = level ? level->Player() : nullptr;
    CanvasInputHandler* input = _inputHandler.get();
    // The flag goes up only when both player and input exist, so a failed start can be tried
    // again, and a second successful one can't subscribe the handlers twice.
    if (!player || !input || _controlOn) return;
    _controlOn = true;
    input->DragInput.Add(player, &PlayerController::Move_Sides);
    player->OnUpdate.Add(player, &PlayerController::LerpSideMovement);
}

// Finds the player through _currentLevel, so it has to run before another level takes that place;
// otherwise the handlers would be looked for on the wrong player.
void CameramanChaseController::PlayerControl_Stop() {
    if (!_controlOn) return;
    _controlOn = false;
    CameramanChaseLevel* level = _currentLevel.get();
    PlayerController* player = level ? level->Player() : nullptr;
    if (!player) return;
    // A missing input skips only its own handler; the one on the player's update is still removed.
    if (auto* input = _inputHandler.get())
        input->DragInput.Remove(player, &PlayerController::Move_Sides);
    player->OnUpdate.Remove(player, &PlayerController::LerpSideMovement);
}

}  // namespace GameMechBehaviours::MiniGames
