/*
 * Turns what the lens points at into a filling ring and a loading piece of evidence.
 * Mercek_Movement's stick handlers flip isReleased and the ray flag, and Update acts on both at
 * its next run: the ray finds a piece, _itemInVision latches it, and a tween drives the ring's
 * fill. Init has to run first, because it wires the movement and schedules the switch-on; until
 * then the device flag keeps the ray off.
 */
#include "minigames/suspiciouspartner/mercek_detector.h"

#include "core/feedback/vibration_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "minigames/suspiciouspartner/mercek_movement.h"
#include "minigames/suspiciouspartner/suspicious_partner_object.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(Mercek_Detector);

void Mercek_Detector::Reflect(engine::Fields& f) {
    f.Field("_movement", _movement);
    f.Field("_filledTarget", _filledTarget);
    f.Field("_rayCamera", _rayCamera);
    f.Field("_rayLength", _rayLength);
}

SuspiciousPartner_Object* Mercek_Detector::CurrentObject() const {
    return _currentObject.get();
}
engine::Image* Mercek_Detector::FilledTarget() const {
    return _filledTarget.get();
}
Mercek_Movement* Mercek_Detector::Movement() const {
    return _movement.get();
}

// Switches sight and motion together: with false the ray is no longer cast and
// Mercek_Movement::Update returns early. FinishGameplay relies on this before it slides the lens
// away with a tween.
void Mercek_Detector::set_EnableDevice(bool value) {
    _enableDevice = value;
    if (auto* m = _movement.get()) m->isRunning = value;
}

void Mercek_Detector::Init() {
    isReleased = true;
    if (auto* m = _movement.get()) m->InitMovement(this);
    _rayEnabled = false;
    _itemInVision = false;
    // The ring's colour at this moment is the one Update goes back to while the fill is at or
    // below kGreenAbove.
    if (auto* ring = _filledTarget.get()) _orangeTarget = ring->color();
    // For the first 2 s the lens neither moves nor looks; a drag made meanwhile still sets the
    // movement's target, which is followed once the device is on.
    engine::Tween::DelayedCall(gameObject(), kEnableDelay, [this] { set_EnableDevice(true); });
}

float Mercek_Detector::Fill() const {
    auto* ring = _filledTarget.get();
    return ring ? ring->fillAmount() : 0.f;
}

void Mercek_Detector::SetFill(float value) {
    if (auto* ring = _filledTarget.get()) ring->set_fillAmount(value);
}

void Mercek_Detector::LeaveItem() {
    _itemInVision = false;
    // Cancel must go out before the reference is dropped, or the piece could no longer be reached.
    if (auto* piece = _currentObject.get()) piece->Cancel();
    _currentObject = {};
}

void Mercek_Detector::Update() {
    if (_rayEnabled && _enableDevice) {
        auto* t = transform();
        _direction = engine::Vec3::Normalized(t->forward());
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(t->position(), _direction, hit, _rayLength,
                                     engine::Physics::AllLayers)) {
            vision = hit;
            engine::Collider* collider = hit.collider.get();
            engine::GameObject* seen = collider ? collider->gameObject() : nullptr;
            if (seen && seen->layer() == SuspiciousPartner_Object::kEvidenceLayer) {
                // The latch starts the loading and the fill once per visit; without it each frame
                // on the piece would restart the ring from 0.
                if (!_itemInVision && !isReleased) {
                    auto* piece = seen->GetComponent<SuspiciousPartner_Object>();
                    // A revealed piece has said what it had to say: it is not loaded again.
                    if (!piece || !piece->Revealed()) {
                        // An object on the evidence layer without the component also latches and
                        // fills the ring, but has nothing to load.
                        _itemInVision = true;
                        _currentObject = engine::Ref<SuspiciousPartner_Object>(piece);
                        if (piece) piece->Loading();
                        StartFillingTargetTween();
                    }
                }
            } else if (_itemInVision) {
                LeaveItem();
                CancelTween(0.f);
            }
        }
    }
    if (!_itemInVision) return;
    if (auto* ring = _filledTarget.get())
        ring->set_color(Fill() > kGreenAbove ? engine::Color{0.f, 1.f, 0.f, 1.f} : _orangeTarget);
    // Released has also turned the ray off, so the branch above cannot end the visit. Here the
    // ring empties at once instead of over kUnfillSeconds, and clearing the latch makes this run
    // once per release.
    if (isReleased) {
        LeaveItem();
        engine::Tween::Cancel(_tween);
        SetFill(0.f);
    }
}

void Mercek_Detector::StartFillingTargetTween() {
    Managers::VibrationManager::Vibrate(HapticKind::RigidImpact);
    SetFill(0.f);
    // Fill and unfill share _tween because both write the same fill amount; one left running would
    // fight the new one.
    engine::Tween::Cancel(_tween);
    _tween = engine::Tween::Value(gameObject(), 0.f, 1.f, kFillSeconds)
                 .SetOnUpdate([this](float v) { SetFill(v); })
                 .uniqueId();
}

void Mercek_Detector::CancelTween(float delays) {
    Managers::VibrationManager::Vibrate(HapticKind::SoftImpact);
    engine::Tween::Cancel(_tween);
    // Starting from the present fill avoids a jump: a piece left at 0.6 runs the ring from 0.6
    // down to 0.
    _unfillInitialValue = Fill();
    _tween = engine::Tween::Value(gameObject(), _unfillInitialValue, 0.f, kUnfillSeconds)
                 .SetDelay(delays)
                 .SetOnUpdate([this](float v) { SetFill(v); })
                 .uniqueId();
}

}  // namespace GameMechBehaviours::MiniGames
