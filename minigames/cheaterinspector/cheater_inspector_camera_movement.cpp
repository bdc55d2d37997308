/*
 * Turns the rig while the stick is held. InitMovement comes first, to subscribe to the stick and
 * record the starting angles. The stick's events only store a ratio and switch the camera mode,
 * which is passed on to the player; Update does the turning, a part of the way each frame towards
 * the angles TargetEuler computes.
 */
#include "minigames/cheaterinspector/cheater_inspector_camera_movement.h"

#include <cmath>

#include "core/input/joystick_ratio_input_manager.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "minigames/cheaterinspector/cheater_inspector_player.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(CheaterInspector_CameraMovement);

void CheaterInspector_CameraMovement::Reflect(engine::Fields& f) {
    f.Field("_input", _input);
    f.Field("LeftBorderCamX", LeftBorderCamX);
    f.Field("RightBorderCamX", RightBorderCamX);
    f.Field("LeftBorderCamY", LeftBorderCamY);
    f.Field("RightBorderCamY", RightBorderCamY);
    f.Field("_smoothTime", _smoothTime);
}

JoystickRatio_InputManager* CheaterInspector_CameraMovement::Input() const {
    return _input.get();
}

void CheaterInspector_CameraMovement::InitMovement(CheaterInspector_Player* player) {
    _player = engine::Ref<CheaterInspector_Player>(player);
    if (auto* input = _input.get(); input && !_subscribed) {
        input->OnDragging.Add(this, &CheaterInspector_CameraMovement::OnDrag);
        input->OnRelease.Add(this, &CheaterInspector_CameraMovement::OnRelease);
        input->OnSelected.Add(this, &CheaterInspector_CameraMovement::OnSelect);
        _subscribed = true;
    }
    _targetEulerOfCam = _initialEulerOfCam = transform()->localEulerAngles();
    _finalEulerOfCam = transform()->localRotation();
    _ratioX = _ratioY = 0.f;
    controlDisabled = false;
}

void CheaterInspector_CameraMovement::OnDrag(engine::Vector3 ratio) {
    _ratioX = ratio.x;
    _ratioY = ratio.y;
}

void CheaterInspector_CameraMovement::OnSelect(engine::Vector3) {
    // A refused press leaves cameraModeOn false, so the release that follows is ignored too and
    // the player's mode stays untouched.
    if (controlDisabled) return;
    cameraModeOn = true;
    if (auto* p = _player.get()) p->set_Mode(PlayerMode::CameraMode);
}

void CheaterInspector_CameraMovement::OnRelease() {
    if (!cameraModeOn) return;
    cameraModeOn = false;
    if (auto* p = _player.get()) p->set_Mode(PlayerMode::FreeLook);
    // With the ratio back at zero, the next hold aims at the middle of the borders until a drag
    // arrives.
    _ratioX = _ratioY = 0.f;
}

// The ratio scales half the distance between the borders, measured from their middle. With X
// borders -30 and 50 the middle is 10 and the half 40, so a ratio of 0.5 gives a yaw of 30. The
// roll keeps its starting value.
engine::Vector3 CheaterInspector_CameraMovement::TargetEuler(float ratioX, float ratioY) const {
    const float midX = (LeftBorderCamX + RightBorderCamX) / 2.f;
    const float midY = (LeftBorderCamY + RightBorderCamY) / 2.f;
    // A stick pushed up looks up: the pitch goes down.
    return {midY - std::fabs(LeftBorderCamY - midY) * ratioY,
            midX + ratioX * std::fabs(LeftBorderCamX - midX), _initialEulerOfCam.z};
}

void CheaterInspector_CameraMovement::Update() {
    if (!cameraModeOn || controlDisabled) return;
    _targetEulerOfCam = TargetEuler(_ratioX, _ratioY);
    auto* t = transform();
    // The step is a share of the angle still left: a frame of 0.05 seconds covers 0.05 * 4 = 0.2
    // of it, so the turn slows as it nears the target.
    _finalEulerOfCam =
        engine::Quat::Slerp(t->localRotation(), engine::Quat::Euler(_targetEulerOfCam),
                            engine::Time::deltaTime() * kFollowRate);
    t->set_localRotation(_finalEulerOfCam);
}

}  // namespace GameMechBehaviours::MiniGames
