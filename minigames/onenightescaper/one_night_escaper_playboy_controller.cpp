/*
 * Walks a man along a list of points, one step per press. OnSelect sets him moving,
 * ReadyToTakeStep stops him and allows the next press, and OnTriggerEnter picks the next point and
 * turns him toward it, or raises OnEscaped at the last one. _readyTakeStep links the three: a
 * press counts only while it is set. Initialize has to come first, and Dispose ends the walk for a
 * win and a fail alike.
 */
#include "minigames/onenightescaper/one_night_escaper_playboy_controller.h"

#include <glm/geometric.hpp>

#include "core/feedback/vibration_manager.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "minigames/onenightescaper/one_night_escaper_path_checkpoint.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(OneNightEscaperPlayboyController);

void OneNightEscaperPlayboyController::RegisterOperations(
    engine::Operations<OneNightEscaperPlayboyController>& ops) {
    // The class never calls this method itself; it is registered to be reached by this name, so
    // the string must match its callers.
    ops.Add("ReadyToTakeStep", &OneNightEscaperPlayboyController::ReadyToTakeStep);
}

void OneNightEscaperPlayboyController::Reflect(engine::Fields& f) {
    f.Field("_path", _path);
    f.Field("_speed", _speed);
    f.Field("BackFollowerOffset", BackFollowerOffset);
    f.Field("PlayboyAnimator", PlayboyAnimator);
    f.Field("PlayboyRigidbody", PlayboyRigidbody);
}

bool OneNightEscaperPlayboyController::Initialize(OneNightEscaperInputManager* inputManager) {
    // Checked first because the first target is read from the path just below.
    if (_path.empty()) {
        engine::Log::Error("OneNightEscaperPlayboyController: no path to walk");
        return false;
    }
    _inputManager = engine::Ref<OneNightEscaperInputManager>(inputManager);
    _readyTakeStep = false;
    _enabled = true;
    _currentIndex += 1;
    _currentTargetPath = _path[static_cast<size_t>(_currentIndex)];
    if (inputManager) {
        // The tokens are kept so that Dispose can remove exactly these two handlers.
        _selectToken =
            inputManager->OnSelect.Add(this, &OneNightEscaperPlayboyController::OnSelect);
        _releaseToken =
            inputManager->OnRelease.Add(this, &OneNightEscaperPlayboyController::Release);
    }
    return true;
}

void OneNightEscaperPlayboyController::OnSelect(const engine::PointerEventData&) {
    // A press that comes too early makes no noise, as the step event is raised only after this
    // test.
    if (!_readyTakeStep) return;
    OnStepTaken.Raise();
    _readyTakeStep = false;
    Managers::VibrationManager::Vibrate(HapticKind::Selection);
    if (auto* animator = PlayboyAnimator.get())
        animator->SetTrigger(_firstStep ? "Step1" : "Step2");
    if (auto* body = PlayboyRigidbody.get()) {
        // A kinematic body is not driven by its velocity, so this has to be off before the
        // velocity is set.
        body->set_isKinematic(false);
        engine::Transform* target = _currentTargetPath.get();
        // The speed grows with the distance left: at a _speed of 0.5, a point 4 units away gives 2
        // units per second and one 2 units away gives 1. The step does not end at the point by
        // itself; ReadyToTakeStep stops it.
        if (target) body->set_velocity((target->position() - transform()->position()) * _speed);
    }
    _firstStep = !_firstStep;
}

void OneNightEscaperPlayboyController::ReadyToTakeStep() {
    // The _enabled test keeps a late call after Dispose from taking the camera back.
    if (auto* follower = CameraFollower.get(); follower && !follower->Enabled && _enabled)
        follower->Enabled = true;
    if (auto* body = PlayboyRigidbody.get()) {
        body->set_velocity({0.f, 0.f, 0.f});
        body->set_isKinematic(true);
    }
    _readyTakeStep = true;
    // _firstStep has flipped since the step: true after a "Step2".
    Managers::VibrationManager::Vibrate(_firstStep ? HapticKind::RigidImpact
                                                   : HapticKind::MediumImpact);
}

void OneNightEscaperPlayboyController::Release() {
    // Raised for every release, even when the press before it took no step.
    OnCooldownStart.Raise();
}

void OneNightEscaperPlayboyController::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    auto* checkpoint = other->gameObject()->GetComponent<OneNightEscaperPathCheckpoint>();
    if (!checkpoint) return;
    checkpoint->DeactivateTheCheckpoint();
    // Blocks presses until he faces the next point.
    _readyTakeStep = false;
    // With 5 points, reaching the one at index 4 gives 4 + 1 >= 5 and the walk is over.
    if (_currentIndex + 1 >= static_cast<int>(_path.size())) {
        OnEscaped.Raise();
        return;
    }
    _currentIndex += 1;
    _currentTargetPath = _path[static_cast<size_t>(_currentIndex)];
    engine::Transform* target = _currentTargetPath.get();
    if (!target) return;
    // Both positions are local, so the man and the path points need a common parent space.
    const engine::Vector3 along = target->localPosition() - transform()->localPosition();
    // A point at his own place has no direction to normalize, so he skips the turn and is ready at
    // once.
    if (glm::length(along) < 1e-6f) {
        _readyTakeStep = true;
        return;
    }
    const engine::Vector3 euler =
        engine::Quat::EulerAngles(engine::Quat::LookRotation(glm::normalize(along)));
    engine::Ref<OneNightEscaperPlayboyController> self(this);
    engine::Tween::Rotate(gameObject(), euler, kTurnTime).SetOnComplete([self] {
        if (auto* man = self.get()) man->_readyTakeStep = true;
    });
}

void OneNightEscaperPlayboyController::Dispose() {
    if (auto* body = PlayboyRigidbody.get()) {
        body->set_velocity({0.f, 0.f, 0.f});
        body->set_isKinematic(true);
    }
    // Without the input handlers no press or release reaches him any more, and the cleared flag
    // stops ReadyToTakeStep from enabling the follower.
    _enabled = false;
    if (auto* input = _inputManager.get()) {
        input->OnSelect.Remove(_selectToken);
        input->OnRelease.Remove(_releaseToken);
    }
}

}  // namespace GameMechBehaviours::MiniGames
