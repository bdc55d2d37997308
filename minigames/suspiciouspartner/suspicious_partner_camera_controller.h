#pragma once
// The camera turns with the lens: its yaw and pitch follow the stick's ratio inside authored
// ranges and ease back to the middle of both once the stick is let go.
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace GameMechBehaviours::MiniGames {

class SuspiciousPartner_CameraController : public engine::Script {
    ENGINE_COMPONENT(SuspiciousPartner_CameraController)
public:
    static constexpr float kFollowRate = 4.f;

    // Yaw range (x) and pitch range (y), in degrees.
    float LeftBorderCamX = 0.f;
    float RightBorderCamX = 0.f;
    float LeftBorderCamY = 0.f;
    float RightBorderCamY = 0.f;

    void Awake() override;
    void Update() override;

    void UpdateRatio(const engine::Vector3& ratio);
    void ZoomOut();
    void MoveCamera();

    // The angles the camera heads for.
    engine::Vector3 TargetEuler() const;
    engine::Vector2 Ratio() const { return {_ratioX, _ratioY}; }

    void Reflect(engine::Fields& f) override;

private:
    engine::Vector3 _targetEulerOfCam{0.f};
    engine::Vector3 _initialEulerOfCam{0.f};
    engine::Quaternion _finalEulerOfCam{1, 0, 0, 0};
    float _ratioX = 0.f;
    float _ratioY = 0.f;
};

}  // namespace GameMechBehaviours::MiniGames
