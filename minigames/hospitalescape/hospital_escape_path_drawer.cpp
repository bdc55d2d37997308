/*
 * Turns drag input into a queue of path nodes and hands that queue to the escaper to walk.
 * Initialize subscribes to the input manager, the escaper and its animation relay; after that a
 * stroke runs select, drag, release, with trigger touches in between that may end it early. Two
 * flags guard the handlers: _enable, which the animation relay also switches, and the escaper's
 * Traversing, which holds off a new stroke during a walk. Respawn is the shared reset, which
 * empties the queue and asks for input again.
 */
#include "minigames/hospitalescape/hospital_escape_path_drawer.h"

#include <algorithm>

#include "core/feedback/vibration_manager.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "minigames/hospitalescape/animator_event_trigger_controller.h"
#include "minigames/hospitalescape/hospital_escape_collectable_object.h"
#include "minigames/hospitalescape/hospital_escape_input_manager.h"
#include "minigames/hospitalescape/hospital_escape_nurse_behaviour.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(HospitalEscapePathDrawer);

void HospitalEscapePathDrawer::Reflect(engine::Fields& f) {
    f.Field("EscaperBehaviour", EscaperBehaviour);
    f.Field("PainterObj", PainterObj);
    f.Field("MaxZ", MaxZ);
    f.Field("MaxX", MaxX);
    f.Field("MinZ", MinZ);
    f.Field("MinX", MinX);
    f.Field("_smooth", _smooth);
    f.Field("_stepSize", _stepSize);
}

// The flag goes with the scale so that RestoreTimeScale can tell this pen's slowdown from a scale
// set elsewhere and leave the latter alone.
void HospitalEscapePathDrawer::SlowDown() {
    engine::Time::set_timeScale(kDrawingTimeScale);
    _slowedTime = true;
}

void HospitalEscapePathDrawer::SetTimeScaleOne() {
    engine::Time::set_timeScale(1.f);
    _slowedTime = false;
}

void HospitalEscapePathDrawer::RestoreTimeScale() {
    if (_slowedTime) SetTimeScaleOne();
}

void HospitalEscapePathDrawer::SetPainterActive(bool value) {
    if (PainterObj) PainterObj->SetActive(value);
}

void HospitalEscapePathDrawer::Initialize(HospitalEscapeInputManager* inputManager) {
    _inputManager = engine::Ref<HospitalEscapeInputManager>(inputManager);
    Path = std::make_shared<HospitalEscapePath::element_type>();
    if (auto* escaper = EscaperBehaviour.get()) {
        if (auto* relay = escaper->AnimatorEventTriggerController.get()) {
            relay->EnableInput.Add(this, &HospitalEscapePathDrawer::EnableInput);
            relay->DisableInput.Add(this, &HospitalEscapePathDrawer::DisableInput);
        }
        escaper->OnSwitchOutfit.Add(this, &HospitalEscapePathDrawer::SwitchEventTrigger);
        escaper->OnRespawn.Add(this, &HospitalEscapePathDrawer::Respawn);
    }
    Activate();
}

void HospitalEscapePathDrawer::Activate() {
    _enable = true;
    if (auto* input = _inputManager.get()) {
        input->OnDrag.Add(this, &HospitalEscapePathDrawer::OnObjectDragged);
        input->OnSelect.Add(this, &HospitalEscapePathDrawer::OnObjectSelected);
        input->OnRelease.Add(this, &HospitalEscapePathDrawer::OnObjectRelease);
    }
}

// Drops the three input subscriptions and nothing else. No release can arrive afterwards, so a
// slowed stroke then needs RestoreTimeScale from somewhere else.
void HospitalEscapePathDrawer::Deactivate() {
    if (auto* input = _inputManager.get()) {
        input->OnDrag.Remove(this, &HospitalEscapePathDrawer::OnObjectDragged);
        input->OnSelect.Remove(this, &HospitalEscapePathDrawer::OnObjectSelected);
        input->OnRelease.Remove(this, &HospitalEscapePathDrawer::OnObjectRelease);
    }
}

// Refuses while a door is being unlocked, so neither an animation event nor the end of Respawn can
// reopen drawing then. Traversing is cleared too, because the stroke handlers test both flags.
void HospitalEscapePathDrawer::EnableInput() {
    auto* escaper = EscaperBehaviour.get();
    if (escaper && escaper->Unlocking) return;
    if (escaper) escaper->Traversing = false;
    _enable = true;
}

void HospitalEscapePathDrawer::DisableInput() {
    _enable = false;
}

// Finds the old relay through the escaper, so it has to run before the escaper stores the new one;
// otherwise the old relay would keep its two subscriptions.
void HospitalEscapePathDrawer::SwitchEventTrigger(AnimatorEventTriggerController* newController) {
    auto* escaper = EscaperBehaviour.get();
    if (auto* old = escaper ? escaper->AnimatorEventTriggerController.get() : nullptr) {
        old->EnableInput.Remove(this, &HospitalEscapePathDrawer::EnableInput);
        old->DisableInput.Remove(this, &HospitalEscapePathDrawer::DisableInput);
    }
    if (newController) {
        newController->EnableInput.Add(this, &HospitalEscapePathDrawer::EnableInput);
        newController->DisableInput.Add(this, &HospitalEscapePathDrawer::DisableInput);
    }
}

// Time is not slowed here but by the first accepted drag, so a press held still leaves the scale
// alone.
void HospitalEscapePathDrawer::OnObjectSelected(const engine::PointerEventData&) {
    auto* escaper = EscaperBehaviour.get();
    if (!_enable || !escaper || escaper->Traversing) return;
    SetPainterActive(true);
    _isDrawing = true;
    Managers::VibrationManager::Vibrate(HapticKind::HeavyImpact);
}

void HospitalEscapePathDrawer::OnObjectDragged(const engine::PointerEventData& data) {
    auto* escaper = EscaperBehaviour.get();
    if (!_enable || !escaper || escaper->Traversing || escaper->Unlocking) return;
    SlowDown();
    auto* t = transform();
    const engine::Vector3 here = t->localPosition();
    // Screen y becomes floor z. With the default step of 0.01, a delta of (10, 0) aims 0.1 units
    // along x from where the pen is now, so distance left over from the last drag is dropped.
    _targetMovementPosition = here + _stepSize * engine::Vector3(data.delta.x, 0.f, data.delta.y);
    // Clamping the target is enough: the pen moves between its place and the target, so once
    // inside the bounds it stays inside. Each minimum must not exceed its maximum, as std::clamp
    // requires.
    _targetMovementPosition.x = std::clamp(_targetMovementPosition.x, MinX, MaxX);
    _targetMovementPosition.z = std::clamp(_targetMovementPosition.z, MinZ, MaxZ);
    // With the default 10, a frame of 1/60 s covers a sixth of the way. A frame of 0.2 s would
    // give 2, and the cap at 1 prevents overshooting.
    const float fraction = std::min(1.f, engine::Time::unscaledDeltaTime() * _smooth);
    t->set_localPosition(here + (_targetMovementPosition - here) * fraction);
}

void HospitalEscapePathDrawer::OnObjectRelease() {
    auto* escaper = EscaperBehaviour.get();
    if (!_enable || !escaper || escaper->Traversing || escaper->Unlocking) {
        // The stroke is over whatever state it ends in; the game must not stay slowed.
        RestoreTimeScale();
        return;
    }
    SetTimeScaleOne();
    SetPainterActive(false);
    _isDrawing = false;
    Managers::VibrationManager::Vibrate(HapticKind::MediumImpact);
    if (!Path || Path->empty()) {
        Respawn();
        return;
    }
    if (!_pathContainsCollectable) {
        // Nodes but no collectable: the walk is marked to end in a respawn.
        escaper->WillRespawn = true;
        ThiefTraversing(Path, nullptr);
        return;
    }
    // Starts the walk without ThiefTraversing, so StartingPos and _enable keep their values and
    // Traversing alone blocks the next stroke.
    escaper->Traversing = true;
    escaper->FollowPath(Path, nullptr);
    _pathContainsCollectable = false;
}

void HospitalEscapePathDrawer::ThiefTraversing(const HospitalEscapePath& path,
                                               HospitalEscapeCollectableObject* endCollect) {
    auto* escaper = EscaperBehaviour.get();
    // Returning before any flag changes matters: an empty path would otherwise lock input for a
    // walk that never starts.
    if (!path || path->empty() || !escaper) return;
    _enable = false;
    escaper->StartingPos = escaper->transform()->localPosition();
    SetPainterActive(false);
    _isDrawing = false;
    escaper->Traversing = true;
    escaper->FollowPath(path, endCollect);
    escaper->SetWalk(true);
}

// Input stays off until the last line, so listeners of OnResetDrawings run with the queue empty
// and the pen already back over the escaper.
void HospitalEscapePathDrawer::Respawn() {
    SetTimeScaleOne();
    _enable = false;
    _pathContainsCollectable = false;
    auto* escaper = EscaperBehaviour.get();
    if (escaper) escaper->Traversing = false;
    SetPainterActive(false);
    if (escaper) {
        // The pen and the escaper are siblings on the stage, so local coordinates match.
        engine::Vector3 at = transform()->localPosition();
        const engine::Vector3 him = escaper->transform()->localPosition();
        at.x = him.x;
        at.z = him.z;
        transform()->set_localPosition(at);
    }
    Managers::VibrationManager::Vibrate(HapticKind::Warning);
    _isDrawing = false;
    if (Path) Path->clear();
    if (escaper && escaper->PuffParent) escaper->PuffParent->SetActive(false);
    OnResetDrawings.Raise();
    EnableInput();
}

void HospitalEscapePathDrawer::OnTriggerEnter(engine::Collider* other) {
    auto* escaper = EscaperBehaviour.get();
    if (!other || !_enable || !escaper || escaper->Traversing) return;
    auto* go = other->gameObject();
    if (go->CompareTag("Target")) {
        if (_isDrawing && Path) Path->push_back(engine::Ref<engine::Transform>(go->transform()));
        return;
    }
    if (go->CompareTag("Respawn") && !_pathContainsCollectable) {
        // An empty path starts no walk, so it must not leave a respawn pending for a later one.
        if (Path && !Path->empty()) {
            escaper->WillRespawn = true;
            ThiefTraversing(Path, nullptr);
        }
        return;
    }
    if (auto* collectable = go->GetComponent<HospitalEscapeCollectableObject>()) {
        Managers::VibrationManager::Vibrate(HapticKind::LightImpact);
        // Set even for things that let the stroke go on, such as a key; the release then leaves
        // out the respawn.
        _pathContainsCollectable = true;
        const bool endsStroke = collectable->Collectable == Collectable::ThiefOutfit ||
                                collectable->Collectable == Collectable::NurseOutfit ||
                                collectable->Collectable == Collectable::Door;
        // With no node queued there is nothing to walk, so the thing stays uncollected and the
        // stroke continues.
        if (!endsStroke || !Path || Path->empty()) return;
        collectable->IsCollected = true;
        ThiefTraversing(Path, collectable);
        return;
    }
    if (go->GetComponent<HospitalEscapeNurseBehaviour>() && escaper->Outfit != Outfit::Nurse) {
        SetTimeScaleOne();
        _pathContainsCollectable = true;
        ThiefTraversing(Path, nullptr);
    }
}

}  // namespace GameMechBehaviours::MiniGames
