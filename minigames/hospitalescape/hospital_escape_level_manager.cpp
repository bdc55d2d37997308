/*
 * Runs an escape level stage by stage: it takes the pen, door, exit route and camera view from the
 * current Stage and answers the escaper's events. Initialize must come first, as it connects the
 * listeners and opens the first stage. From then on an unlocked door leads through UnlockDoor and
 * ExitFromTheCurrentDoor to OnStageFinish, which either raises OnMinigameFinish or moves the
 * camera and connects the next pen. A catch leads to OnCaught instead. Tween completions carry the
 * sequence forward and test their Refs first.
 */
#include "minigames/hospitalescape/hospital_escape_level_manager.h"

#include <cmath>

#include "core/feedback/vibration_manager.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "minigames/hospitalescape/hospital_escape_collectable_object.h"
#include "minigames/hospitalescape/hospital_escape_escaper_character_behaviour.h"
#include "minigames/hospitalescape/hospital_escape_input_manager.h"
#include "minigames/hospitalescape/hospital_escape_nurse_behaviour.h"
#include "minigames/hospitalescape/hospital_escape_path_drawer.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(HospitalEscapeLevelManager);

void Stage::Reflect(engine::Fields& f) {
    f.Field("DrawableArea", DrawableArea);
    f.Field("CameraViewTransform", CameraViewTransform);
    f.Field("PathDrawer", PathDrawer);
    f.Field("DoorHintCircle", DoorHintCircle);
    f.Field("DoorHaveAnimator", DoorHaveAnimator);
    f.Field("DoorAnimator", DoorAnimator);
    f.Field("DoorObject", DoorObject);
    f.Field("ExitWayStart", ExitWayStart);
    f.Field("ExitWayEnd", ExitWayEnd);
    f.Field("IsPoliceHoldingDoor", IsPoliceHoldingDoor);
    f.Field("HolderPolices", HolderPolices);
    f.Field("IsContainingStealableObjects", IsContainingStealableObjects);
    f.Field("Stealables", Stealables);
    f.Field("HasKeyOnStage", HasKeyOnStage);
    f.Field("Key", Key);
    f.Field("KeyParticle", KeyParticle);
    f.Field("HasOutfitsOnStage", HasOutfitsOnStage);
    f.Field("Outfits", Outfits);
    f.Field("_doorCheckpointParticles", _doorCheckpointParticles);
}

void HospitalEscapeLevelManager::Reflect(engine::Fields& f) {
    f.Field("EscaperBehaviour", EscaperBehaviour);
    f.Field("_stages", _stages);
    f.Field("_polices", _polices);
}

// Null when the index lies outside _stages. The pointer goes into the vector itself, so it mustn't
// be kept across a change of _stages.
const Stage* HospitalEscapeLevelManager::CurrentStage() const {
    if (_currentStage < 0 || _currentStage >= static_cast<int>(_stages.size())) return nullptr;
    return &_stages[static_cast<size_t>(_currentStage)];
}

engine::Animator* HospitalEscapeLevelManager::EscaperAnimator() const {
    return EscaperBehaviour ? EscaperBehaviour->Animator.get() : nullptr;
}

engine::GameObject* HospitalEscapeLevelManager::CameraObject() const {
    return _camera ? _camera->gameObject() : nullptr;
}

void HospitalEscapeLevelManager::Subscribe(HospitalEscapePathDrawer* pen) {
    if (pen) pen->OnResetDrawings.Add(this, &HospitalEscapeLevelManager::ResetDrawableArea);
}

void HospitalEscapeLevelManager::Unsubscribe(HospitalEscapePathDrawer* pen) {
    if (pen) pen->OnResetDrawings.Remove(this, &HospitalEscapeLevelManager::ResetDrawableArea);
}

void HospitalEscapeLevelManager::Initialize(HospitalEscapeInputManager* inputManager,
                                            engine::Camera* camera) {
    if (!EscaperBehaviour) {
        // Only an escaper found here is handed to the pens; one already assigned leaves their
        // references as they are.
        EscaperBehaviour = engine::Ref<HospitalEscape_EscaperCharacterBehaviour>(
            GetComponentInChildren<HospitalEscape_EscaperCharacterBehaviour>(true));
        for (auto& stage : _stages)
            if (stage.PathDrawer) stage.PathDrawer->EscaperBehaviour = EscaperBehaviour;
    }
    _camera = engine::Ref<engine::Camera>(camera);
    _inputManager = engine::Ref<HospitalEscapeInputManager>(inputManager);
    if (auto* escaper = EscaperBehaviour.get()) {
        escaper->OnUnlock.Add(this, &HospitalEscapeLevelManager::UnlockDoor);
        escaper->OnFail.Add(this, &HospitalEscapeLevelManager::OnThiefCaught);
        escaper->OnKeyCollect.Add(this, &HospitalEscapeLevelManager::OnKeyCollect);
        escaper->OnOutfitChange.Add(this, &HospitalEscapeLevelManager::OnOutfitSwitch);
        escaper->OnConfuse.Add(this, &HospitalEscapeLevelManager::KeyFeedback);
    }
    if (_stages.empty()) {
        engine::Log::Error("HospitalEscapeLevelManager: {} has no stages", gameObject()->name());
        return;
    }
    MakeStageCurrent();
    const Stage& stage = *CurrentStage();
    if (stage.PathDrawer) stage.PathDrawer->Initialize(inputManager);
    Subscribe(stage.PathDrawer.get());
    SetDoorColor(stage.HasKeyOnStage ? kFirstLockedColor : kOpenColor);
}

// _currentIndexOfStage is the stage to open next, so it runs one ahead. From 0 with two stages,
// the calls leave it at 1 and then 2, and OnStageFinish takes 2 >= 2 as the end. It must be in
// range on entry, since CurrentStage() isn't tested for null.
void HospitalEscapeLevelManager::MakeStageCurrent() {
    _currentStage = _currentIndexOfStage;
    ++_currentIndexOfStage;
    if (auto* hint = CurrentStage()->DoorHintCircle.get()) hint->SetActive(true);
}

void HospitalEscapeLevelManager::LateInitialize() {
    for (auto& police : _polices)
        if (police) police->Initialize();
}

void HospitalEscapeLevelManager::SetDoorColor(const engine::Color& color) {
    const Stage* stage = CurrentStage();
    if (!stage) return;
    for (auto& particles : stage->_doorCheckpointParticles)
        if (particles) particles->main.startColor = engine::MinMaxGradient(color);
}

void HospitalEscapeLevelManager::OnKeyCollect() {
    SetDoorColor(kOpenColor);
}

void HospitalEscapeLevelManager::ResetDrawableArea() {
    const Stage* stage = CurrentStage();
    auto* cam = CameraObject();
    // A moving camera gets no shake: the offset would be added to a position in mid-tween, and
    // repeated resets would pile up. The key and outfit hints are left out too. With no camera at
    // all the hints are still given.
    const bool cameraMoving = cam && engine::Tween::IsTweening(cam);
    if (!cameraMoving && cam) {
        const float x = cam->transform()->localPosition().x;
        engine::Ref<engine::GameObject> camRef(cam);
        engine::Tween::MoveLocalX(cam, x + kShakeOffset, kShakeTime).SetOnComplete([camRef] {
            if (!camRef) return;
            // Going back is relative to the current x, so the shake nets to zero: x, x +
            // kShakeOffset, x.
            const float back = camRef->transform()->localPosition().x - kShakeOffset;
            engine::Tween::MoveLocalX(camRef.get(), back, kShakeTime);
        });
    }
    if (auto* animator = EscaperAnimator()) animator->SetBool("Walk", false);
    if (stage && stage->DrawableArea) stage->DrawableArea->Clear();
    if (cameraMoving) return;
    KeyFeedback();
    OutfitFeedback();
}

void HospitalEscapeLevelManager::KeyFeedback() {
    const Stage* stage = CurrentStage();
    if (!stage) return;
    // Comes before the key test, because a reset or a confused escaper needs the pen back on
    // stages without a key as well.
    if (stage->PathDrawer) stage->PathDrawer->EnableInput();
    if (!stage->HasKeyOnStage) return;
    if (stage->KeyParticle && !stage->KeyParticle->activeSelf())
        stage->KeyParticle->SetActive(true);
    PulseKey();
}

void HospitalEscapeLevelManager::PulseKey() {
    const Stage* stage = CurrentStage();
    auto* key = stage && stage->Key ? stage->Key->gameObject() : nullptr;
    // A key still tweening is left alone. For a key of scale 1, a second pulse started at full
    // swell would take 1.5 as the resting scale, grow it to 2.25 and settle at 1.5.
    if (!key || engine::Tween::IsTweening(key)) return;
    engine::Ref<engine::GameObject> ref(key);
    engine::Tween::DelayedCall(key, kHintDelay, [ref] {
        if (!ref) return;
        const engine::Vector3 scale = ref->transform()->localScale();
        engine::Tween::Scale(ref.get(), scale * 1.5f, 0.2f).SetOnComplete([ref, scale] {
            if (!ref) return;
            const engine::Vector3 euler = ref->transform()->localEulerAngles();
            engine::Tween::RotateLocal(ref.get(), euler + engine::Vector3(0, 45, 0), 0.1f)
                .SetOnComplete([ref, euler] {
                    if (ref) engine::Tween::RotateLocal(ref.get(), euler, 0.1f);
                });
            engine::Tween::Scale(ref.get(), scale, 0.2f);
        });
    });
}

void HospitalEscapeLevelManager::OutfitFeedback() {
    const Stage* stage = CurrentStage();
    if (!stage || !stage->HasOutfitsOnStage) return;
    for (auto& outfit : stage->Outfits) {
        auto* go = outfit ? outfit->gameObject() : nullptr;
        // Outfits are tested one by one, so one still pulsing doesn't hold back the others.
        if (!go || engine::Tween::IsTweening(go)) continue;
        engine::Ref<engine::GameObject> ref(go);
        engine::Tween::DelayedCall(go, kHintDelay, [ref] {
            if (!ref) return;
            const engine::Vector3 scale = ref->transform()->localScale();
            engine::Tween::Scale(ref.get(), scale * 1.5f, 0.2f).SetOnComplete([ref, scale] {
                if (ref) engine::Tween::Scale(ref.get(), scale, 0.2f);
            });
        });
    }
}

void HospitalEscapeLevelManager::UnlockDoor() {
    const Stage* stage = CurrentStage();
    if (!stage) return;
    // Unsubscribing comes before Deactivate, so a reset raised while the pen shuts down can't
    // shake the camera or start hints from here.
    Unsubscribe(stage->PathDrawer.get());
    if (stage->PathDrawer) stage->PathDrawer->Deactivate();
    auto* escaper = EscaperBehaviour.get();
    // An animated door starts the exit at once and gives the two walks 0.4 s each; a plain door or
    // none gives them 0.1 s.
    if (stage->DoorHaveAnimator) {
        if (stage->DoorAnimator) stage->DoorAnimator->SetTrigger("Unlock");
        ExitFromTheCurrentDoor(0.4f);
        if (auto* animator = EscaperAnimator()) animator->SetBool("BossWalk", true);
        return;
    }
    if (escaper && stage->ExitWayEnd) {
        const engine::Vector3 end = stage->ExitWayEnd->transform()->position();
        escaper->FocusAndLookAtObj(end, 0.1f);
    }
    if (auto* animator = EscaperAnimator()) animator->SetBool("Walk", true);
    if (!stage->DoorObject) {
        ExitFromTheCurrentDoor(0.1f);
        return;
    }
    engine::Ref<HospitalEscapeLevelManager> self(this);
    auto* door = stage->DoorObject.get();
    engine::Vector3 euler = door->transform()->localEulerAngles();
    // Only the yaw is replaced: the door ends at -50 degrees whatever its closed angle, and the
    // exit waits for the swing.
    euler.y = -50.f;
    engine::Tween::RotateLocal(door, euler, 0.2f).SetOnComplete([self] {
        if (self) self->ExitFromTheCurrentDoor(0.1f);
    });
}

namespace {
// The yaw that faces `target` from `from`, in degrees.
float YawTowards(const engine::Vector3& from, const engine::Vector3& target) {
    // Yaw counts from +z towards +x: an offset of (3, 0, 3) gives atan2(3, 3) = 0.785 radians,
    // times 57.29578 = 45 degrees. Height is ignored.
    const engine::Vector3 d = target - from;
    if (std::abs(d.x) < 1e-6f && std::abs(d.z) < 1e-6f) return 0.f;
    return std::atan2(d.x, d.z) * 57.29578f;
}
}  // namespace

// Walks the escaper out in four chained tweens: turn, go to ExitWayStart, turn again, go to
// ExitWayEnd. Both turns face ExitWayEnd. The time argument is the length of one walk, not of the
// whole exit.
void HospitalEscapeLevelManager::ExitFromTheCurrentDoor(float time) {
    const Stage* stage = CurrentStage();
    auto* escaper = EscaperBehaviour.get();
    // Without an exit point or the escaper there is nothing to walk, so the stage is finished
    // directly and play goes on.
    if (!stage || !escaper || !stage->ExitWayStart || !stage->ExitWayEnd) {
        OnStageFinish();
        return;
    }
    engine::Ref<HospitalEscapeLevelManager> self(this);
    engine::Ref<HospitalEscape_EscaperCharacterBehaviour> who(escaper);
    engine::Ref<engine::GameObject> start(stage->ExitWayStart.get()), end(stage->ExitWayEnd.get());
    auto* go = escaper->gameObject();
    // Dereferences who and end untested, so it may be called only where both are known to be set.
    // It is evaluated anew for the second turn, as he stands elsewhere by then.
    auto face = [who, end] {
        const engine::Vector3 at = who->transform()->position();
        return engine::Vector3(0, YawTowards(at, end->transform()->position()), 0);
    };
    engine::Tween::Rotate(go, face(), 0.1f).SetOnComplete([self, who, start, end, time, face] {
        if (!self || !who || !start || !end) return;
        engine::Vector3 to = start->transform()->position();
        to.y = who->transform()->position().y;
        engine::Tween::Move(who->gameObject(), to, time)
            .SetOnComplete([self, who, end, time, face] {
                if (!self || !who || !end) return;
                engine::Tween::Rotate(who->gameObject(), face(), 0.1f)
                    .SetOnComplete([self, who, end, time] {
                        if (!self || !who || !end) return;
                        if (auto* animator = who->Animator.get()) {
                            // Both flags are cleared because UnlockDoor sets one or the other by
                            // the kind of door, not by outfit.
                            animator->SetBool("Walk", false);
                            animator->SetBool("BossWalk", false);
                        }
                        engine::Vector3 to = end->transform()->position();
                        to.y = who->transform()->position().y;
                        engine::Tween::Move(who->gameObject(), to, time);
                        // Doesn't wait for the last walk, so the stage change starts while he is
                        // still going out.
                        self->OnStageFinish();
                    });
            });
    });
}

void HospitalEscapeLevelManager::OnStageFinish() {
    auto* escaper = EscaperBehaviour.get();
    if (escaper && escaper->IsCaught) return;
    if (const Stage* stage = CurrentStage(); stage && stage->PathDrawer)
        stage->PathDrawer->_enable = false;
    if (_currentIndexOfStage >= static_cast<int>(_stages.size())) {
        // Makes his trigger handler ignore guards from now on.
        if (escaper) escaper->IsEscaped = true;
        OnMinigameFinish.Raise();
        return;
    }
    MakeStageCurrent();
    const Stage& stage = *CurrentStage();
    // A key carries over to a stage that has none of its own; where one lies on the stage, he must
    // find it.
    if (stage.HasKeyOnStage && escaper) escaper->HasKey = false;
    SetDoorColor(stage.HasKeyOnStage ? kLockedColor : kOpenColor);
    auto* cam = CameraObject();
    if (!cam || !stage.CameraViewTransform) {
        engine::Log::Error("HospitalEscapeLevelManager: stage {} has no camera view",
                           _currentStage);
        return;
    }
    // Position and rotation take equally long, and the rotation's completion alone opens the new
    // stage.
    engine::Tween::MoveLocal(cam, stage.CameraViewTransform->localPosition(), kStageChangeTime);
    engine::Vector3 euler = stage.CameraViewTransform->eulerAngles();
    euler.y = 0.f;
    engine::Ref<HospitalEscapeLevelManager> self(this);
    const int index = _currentStage;
    engine::Tween::Rotate(cam, euler, kStageChangeTime).SetOnComplete([self, index] {
        // The index was captured at the start, so a completion that arrives after another stage
        // change does nothing.
        if (!self || self->_currentStage != index) return;
        const Stage& now = *self->CurrentStage();
        if (auto* who = self->EscaperBehaviour.get()) {
            who->Traversing = false;
            // Left true from the last door, Unlocking would make FollowPath stop short of the next
            // one.
            who->Unlocking = false;
        }
        if (now.PathDrawer) now.PathDrawer->Initialize(self->_inputManager.get());
        self->Subscribe(now.PathDrawer.get());
    });
}

// ChangeOutfit raises this event after setting Outfit, so the new value is read here. The nurse
// outfit shrinks stealables to zero and the thief outfit brings them to 0.7.
void HospitalEscapeLevelManager::OnOutfitSwitch() {
    const Stage* stage = CurrentStage();
    auto* escaper = EscaperBehaviour.get();
    if (!stage || !escaper) return;
    if (stage->PathDrawer) stage->PathDrawer->_enable = false;
    if (stage->IsContainingStealableObjects) {
        for (auto& stealable : stage->Stealables) {
            if (!stealable) continue;
            if (escaper->Outfit == Outfit::Nurse)
                engine::Tween::Scale(stealable->gameObject(), engine::Vector3(0, 0, 0), 0.2f);
            else if (escaper->Outfit == Outfit::Thief)
                engine::Tween::Scale(stealable->gameObject(), engine::Vector3(0.7f, 0.7f, 0.7f),
                                     0.2f);
        }
    }
    if (!stage->IsPoliceHoldingDoor) return;
    for (auto& holder : stage->HolderPolices) {
        if (!holder) continue;
        // Green goes with the rule in OnTriggerEnter that a guard doesn't catch the nurse.
        holder->RadarColorChange(escaper->Outfit == Outfit::Nurse ? engine::Color::Green()
                                                                  : holder->DefaultColor);
        // A holder leaves his door on the first change to either outfit; the flag keeps a second
        // change from starting another patrol on top.
        if (!holder->IsPatrolling) {
            holder->IsPatrolling = true;
            holder->PatrolToNextPoint();
        }
    }
}

void HospitalEscapeLevelManager::OnThiefCaught() {
    // Taking the listener off keeps a second OnFail from scheduling OnCaught again.
    if (auto* escaper = EscaperBehaviour.get())
        escaper->OnFail.Remove(this, &HospitalEscapeLevelManager::OnThiefCaught);
    if (const Stage* stage = CurrentStage(); stage && stage->PathDrawer) {
        stage->PathDrawer->_enable = false;
        // The finger may still be down: its release will be ignored, so the slowed time ends here.
        stage->PathDrawer->RestoreTimeScale();
    }
    ResetDrawableArea();
    Managers::VibrationManager::Vibrate(HapticKind::Failure);
    engine::Ref<HospitalEscapeLevelManager> self(this);
    // The delay lets the shake and vibration come before the listeners of OnCaught react.
    engine::Tween::DelayedCall(gameObject(), kCaughtDelay, [self] {
        if (self) self->OnCaught.Raise();
    });
}

// Goes through all stages rather than the current one, so it doesn't depend on which stage is
// open.
void HospitalEscapeLevelManager::RestoreTimeScale() {
    for (auto& stage : _stages)
        if (stage.PathDrawer) stage.PathDrawer->RestoreTimeScale();
}

}  // namespace GameMechBehaviours::MiniGames
