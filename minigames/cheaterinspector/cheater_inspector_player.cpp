/*
 * Casts a ray from the photo camera on each frame of camera mode and turns what it hits into the
 * start or the cancelling of the ring and of the camera's capture. _itemInVision is the latch
 * between the two: Aim sets it on a target, and either Aim or Update clears it and runs the ring
 * back. The mode is changed through set_Mode, and Update acts on a return to free look the next
 * time it runs. A full ring takes no photo by itself; Captured is the separate call that counts
 * one. InitPlayer has to come first, since it supplies the gameplay and the movement.
 */
#include "minigames/cheaterinspector/cheater_inspector_player.h"

#include "core/feedback/vibration_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "minigames/cheaterinspector/cheater_inspector_camera_behaviour.h"
#include "minigames/cheaterinspector/cheater_inspector_camera_movement.h"
#include "minigames/cheaterinspector/cheater_inspector_capturables.h"
#include "minigames/cheaterinspector/cheater_inspector_gameplay.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(CheaterInspector_Player);

void CheaterInspector_Player::Reflect(engine::Fields& f) {
    f.Field("_filledTarget", _filledTarget);
    f.Field("_captureCamera", _captureCamera);
    f.Field("_rayLength", _rayLength);
}

CheaterInspector_Capturables* CheaterInspector_Player::CurrentCapturable() const {
    return _currentCapturable.get();
}
engine::Image* CheaterInspector_Player::FilledTarget() const {
    return _filledTarget.get();
}
CheaterInspector_CameraBehaviour* CheaterInspector_Player::CaptureCamera() const {
    return _captureCamera.get();
}
CheaterInspector_CameraMovement* CheaterInspector_Player::CameraMovement() const {
    return _cameraMovement.get();
}

float CheaterInspector_Player::Fill() const {
    auto* ring = _filledTarget.get();
    return ring ? ring->fillAmount() : 0.f;
}

void CheaterInspector_Player::SetFill(float value) {
    if (auto* ring = _filledTarget.get()) ring->set_fillAmount(value);
}

void CheaterInspector_Player::InitPlayer(CheaterInspector_Gameplay* gameplay) {
    _gameplay = engine::Ref<CheaterInspector_Gameplay>(gameplay);
    // Update goes back to this colour whenever the ring is not green, so it has to be read while
    // the ring still shows its authored one.
    if (auto* ring = _filledTarget.get()) _defaultTarget = ring->color();
    _cameraMovement = engine::Ref<CheaterInspector_CameraMovement>(
        GetComponent<CheaterInspector_CameraMovement>());
    if (auto* movement = _cameraMovement.get())
        movement->InitMovement(this);
    else
        engine::Log::Error("CheaterInspector_Player: no camera movement on {}",
                           gameObject()->name());
    if (auto* camera = _captureCamera.get()) camera->Init(this);
    set_Mode(PlayerMode::FreeLook);
}

void CheaterInspector_Player::set_Mode(PlayerMode mode) {
    _mode = mode;
    auto* movement = _cameraMovement.get();
    auto* camera = _captureCamera.get();
    switch (mode) {
        case PlayerMode::Disabled:
            if (movement) {
                // No case of this switch lowers the flag again, so a later change to FreeLook does
                // not by itself give the stick back.
                movement->controlDisabled = true;
                movement->OnRelease();
            }
            break;
        case PlayerMode::CameraMode:
            if (camera) camera->Activate();
            break;
        case PlayerMode::FreeLook:
            // The first free look comes from InitPlayer, before any camera mode, so there is
            // nothing to close and "Deactivate" must not play.
            if (!_firstTime && camera) camera->DeActivate();
            if (movement) movement->cameraModeOn = false;
            _firstTime = false;
            break;
    }
}

void CheaterInspector_Player::Aim() {
    auto* camera = _captureCamera.get();
    engine::Transform* eye = camera ? camera->transform() : transform();
    _direction = engine::Vec3::Normalized(eye->forward());
    engine::RaycastHit hit;
    // A miss leaves before the latch is touched, so a capture that is already running goes on, and
    // vision keeps the previous hit.
    if (!engine::Physics::Raycast(eye->position(), _direction, hit, _rayLength,
                                  engine::Physics::AllLayers))
        return;
    vision = hit;
    engine::Collider* collider = hit.collider.get();
    engine::GameObject* seen = collider ? collider->gameObject() : nullptr;
    if (seen && seen->layer() == CheaterInspector_Capturables::kCapturableLayer) {
        // While latched, a second target sliding into the ray is ignored and the ring does not
        // restart each frame. Only a hit on another layer, or leaving camera mode, frees the
        // latch.
        if (_itemInVision) return;
        _itemInVision = true;
        // The reference stays empty when the object lacks the component. The capture still runs,
        // which is why the latch is a separate bool and not a test of this reference.
        _currentCapturable = engine::Ref<CheaterInspector_Capturables>(
            seen->GetComponent<CheaterInspector_Capturables>());
        if (camera) camera->Loading();
        StartFillingTargetTween();
    } else if (_itemInVision) {
        _itemInVision = false;
        _currentCapturable = {};
        CancelTween(0.f);
        if (camera) camera->Cancel();
    }
}

void CheaterInspector_Player::Update() {
    if (_mode == PlayerMode::CameraMode) Aim();
    if (!_itemInVision) return;
    if (auto* ring = _filledTarget.get())
        ring->set_color(Fill() > kGreenAbove ? engine::Color{0.f, 1.f, 0.f, 1.f} : _defaultTarget);
    if (_mode == PlayerMode::FreeLook) {
        // Leaving the camera mode already played "Deactivate": no "Cancel" on top of it.
        _itemInVision = false;
        _currentCapturable = {};
        CancelTween(0.f);
    }
}

void CheaterInspector_Player::Captured() {
    if (auto* gameplay = _gameplay.get()) gameplay->Captured();
    // A target authored without its component still counts; there is just no collider to stop.
    if (auto* target = _currentCapturable.get()) target->Captured();
}

void CheaterInspector_Player::StartFillingTargetTween() {
    SetFill(0.f);
    // Both directions share one tween id. Without this cancel, a ring still running back would go
    // on writing its own values over the new fill.
    engine::Tween::Cancel(_tween);
    _tween = engine::Tween::Value(gameObject(), 0.f, 1.f, kFillSeconds)
                 .SetOnUpdate([this](float v) { SetFill(v); })
                 .uniqueId();
}

void CheaterInspector_Player::CancelTween(float delays) {
    // The impact is felt at once, even when the ring itself waits for the delay.
    Managers::VibrationManager::Vibrate(HapticKind::SoftImpact);
    engine::Tween::Cancel(_tween);
    // Read after the cancel, so the ring shrinks from where it stopped: from 0.4 or from 1 it
    // takes the same 0.25 s to empty.
    _unfillInitialValue = Fill();
    _tween = engine::Tween::Value(gameObject(), _unfillInitialValue, 0.f, kUnfillSeconds)
                 .SetDelay(delays)
                 .SetOnUpdate([this](float v) { SetFill(v); })
                 .uniqueId();
}

}  // namespace GameMechBehaviours::MiniGames

const engine::EnumTable& engine::EnumNames<GameMechBehaviours::MiniGames::PlayerMode>::Get() {
    static const EnumTable table{{{"FreeLook", 0}, {"CameraMode", 1}, {"Disabled", 2}}};
    return table;
}
