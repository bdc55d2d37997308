/*
 * Turns the stick's ratio into a camera rotation. UpdateRatio and ZoomOut merely store the ratio;
 * Update recomputes the target angles from it each frame and closes part of the gap, so the view
 * keeps easing after the last stick event.
 */
#include "minigames/suspiciouspartner/suspicious_partner_camera_controller.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(SuspiciousPartner_CameraController);

void SuspiciousPartner_CameraController::Reflect(engine::Fields& f) {
    f.Field("LeftBorderCamX", LeftBorderCamX);
    f.Field("RightBorderCamX", RightBorderCamX);
    f.Field("LeftBorderCamY", LeftBorderCamY);
    f.Field("RightBorderCamY", RightBorderCamY);
}

void SuspiciousPartner_CameraController::Awake() {
    // Only the roll (z) of these angles is used later; yaw and pitch come from the border ranges.
    _initialEulerOfCam = transform()->localEulerAngles();
    _targetEulerOfCam = _initialEulerOfCam;
    _ratioX = _ratioY = 0.f;
}

void SuspiciousPartner_CameraController::Update() {
    MoveCamera();
}

void SuspiciousPartner_CameraController::UpdateRatio(const engine::Vector3& ratio) {
    _ratioX = ratio.x;
    _ratioY = ratio.y;
}

void SuspiciousPartner_CameraController::ZoomOut() {
    _ratioX = _ratioY = 0.f;
}

// The yaw runs against the stick: with X borders -10 and 20 the middle is 5 and the half range 15,
// so ratio 1 gives -10 and ratio -1 gives 20. Pitch grows with the ratio.
engine::Vector3 SuspiciousPartner_CameraController::TargetEuler() const {
    const float midX = (LeftBorderCamX + RightBorderCamX) / 2.f;
    const float midY = (LeftBorderCamY + RightBorderCamY) / 2.f;
    return {midY + std::fabs(LeftBorderCamY - midY) * _ratioY,
            midX - _ratioX * std::fabs(LeftBorderCamX - midX), _initialEulerOfCam.z};
}

void SuspiciousPartner_CameraController::MoveCamera() {
    _targetEulerOfCam = TargetEuler();
    auto* t = transform();
    // The step is a share of the remaining turn: at 60 frames a second it is 4/60, about 7%, so
    // the camera slows as it nears the target.
    _finalEulerOfCam =
        engine::Quat::Lerp(t->localRotation(), engine::Quat::Euler(_targetEulerOfCam),
                           engine::Time::deltaTime() * kFollowRate);
    t->set_localRotation(_finalEulerOfCam);
}

}  // namespace GameMechBehaviours::MiniGames
