#pragma once
// Looking around: while the stick is held the rig turns towards the yaw and pitch the stick's
// ratio picks inside the authored borders; let go, the view stays where it is.
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"

class JoystickRatio_InputManager;

namespace GameMechBehaviours::MiniGames {

class CheaterInspector_Player;

class CheaterInspector_CameraMovement : public engine::Script {
    ENGINE_COMPONENT(CheaterInspector_CameraMovement)
public:
    static constexpr float kFollowRate = 4.f;

    float LeftBorderCamX = 0.f;
    float RightBorderCamX = 0.f;
    float LeftBorderCamY = 0.f;
    float RightBorderCamY = 0.f;
    bool cameraModeOn = false;
    bool controlDisabled = false;

    void InitMovement(CheaterInspector_Player* player);
    void Update() override;

    void OnDrag(engine::Vector3 ratio);
    void OnSelect(engine::Vector3 data);
    void OnRelease();

    // The local angles (pitch, yaw, roll) a stick ratio turns the rig towards.
    engine::Vector3 TargetEuler(float ratioX, float ratioY) const;
    JoystickRatio_InputManager* Input() const;

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<JoystickRatio_InputManager> _input;
    engine::Ref<CheaterInspector_Player> _player;
    float _ratioX = 0.f;
    float _ratioY = 0.f;
    engine::Vector3 _targetEulerOfCam{0.f};
    engine::Vector3 _initialEulerOfCam{0.f};
    engine::Quaternion _finalEulerOfCam = engine::Quat::identity;
    float _smoothTime = 0.1f;
    bool _subscribed = false;
};

}  // namespace GameMechBehaviours::MiniGames
