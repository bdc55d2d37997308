#pragma once
// The lens's motion: the stick's ratio places it inside its authored range, it tilts while held,
// and it heads back to the middle when the stick is let go. It moves only while running.
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"

class JoystickRatio_InputManager;

namespace GameMechBehaviours::MiniGames {

class Mercek_Detector;
class SuspiciousPartner_CameraController;

class Mercek_Movement : public engine::Script {
    ENGINE_COMPONENT(Mercek_Movement)
public:
    static constexpr float kHeldTilt = 45.f;

    bool isRunning = false;

    void InitMovement(Mercek_Detector* detector);
    void Update() override;

    void Selected(engine::Vector3 delta);
    void Dragged(engine::Vector3 ratio);
    void Released();

    const engine::Vector3& TargetPosition() const { return _targetMovementPosition; }
    float TargetRotation() const { return _targetMovementRotation; }
    // The local position a stick ratio sends the lens to.
    engine::Vector3 PositionFor(const engine::Vector2& ratio) const;

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<JoystickRatio_InputManager> _input;
    engine::Ref<SuspiciousPartner_CameraController> _camController;
    float _upClamp = 0.f;
    float _downClamp = 0.f;
    float _leftClamp = 0.f;
    float _rightClamp = 0.f;
    engine::Vector2 _defaultPos{0.f};
    engine::Ref<Mercek_Detector> _detector;
    engine::Vector3 _targetMovementPosition{0.f};
    float _targetMovementRotation = 0.f;
    engine::Vector3 _finalPosition{0.f};
    float _finalRotation = 0.f;
    engine::Vector3 _velocity{0.f};
    float _velocityfloat = 0.f;
    float _smoothTime = 0.1f;
    bool _subscribed = false;
};

}  // namespace GameMechBehaviours::MiniGames
