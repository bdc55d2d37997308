#pragma once
// One queue of people: the front person follows the swipe (indicators and camera tilt with it),
// a chosen swipe sends them off, and the rest step forward to the anchors in front.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "minigames/reallifetinder/tinder_choices.h"

namespace engine {
class Transform;
}

namespace GameMechBehaviours::MiniGames {

class RealLifeTinder_Char;
class RealLifeTinder_Gameplay;
class RealLifeTinder_InputManager;

class RealLifeTinder_Level : public engine::Script {
    ENGINE_COMPONENT(RealLifeTinder_Level)
public:
    static constexpr float kLeaveSeconds = 0.75f;
    static constexpr float kEnableDelay = 0.5f;
    static constexpr float kCameraFollowRate = 4.f;

    // Yaw (x) and pitch (y) ranges of the camera pivot, in degrees.
    float LeftBorderCamX = 0.f;
    float RightBorderCamX = 0.f;
    float LeftBorderCamY = 0.f;
    float RightBorderCamY = 0.f;

    void InitLevel(RealLifeTinder_Gameplay* gameplay);
    void Update() override;

    void Drag(engine::Vector2 vector);
    void Release(TinderChoices choice);
    void OnAfterCurrentCharLeftScene();
    void EnableInput(float delay);
    void ResetValues();

    float UpValue() const { return _upValue; }
    float LeftValue() const { return _leftValue; }
    float RightValue() const { return _rightValue; }
    void set_UpValue(float value);
    void set_LeftValue(float value);
    void set_RightValue(float value);
    void set_inputDisabled(bool value);

    RealLifeTinder_Char* CurrentChar() const;
    const std::vector<engine::Ref<RealLifeTinder_Char>>& Chars() const { return _chars; }
    const std::vector<engine::Vector3>& Positions() const { return _positions; }
    RealLifeTinder_InputManager* Input() const;
    engine::Vector3 TargetAngles() const { return _targetVector; }

    void Reflect(engine::Fields& f) override;

private:
    std::vector<engine::Ref<engine::Transform>> _charTransforms;
    std::vector<engine::Vector3> _positions;
    engine::Ref<RealLifeTinder_InputManager> _input;
    std::vector<engine::Ref<RealLifeTinder_Char>> _chars;
    engine::Ref<engine::Transform> _camera;
    engine::Ref<RealLifeTinder_Gameplay> _gameplay;
    engine::Ref<RealLifeTinder_Char> _currentChar;
    float _upValue = 0.f;
    float _leftValue = 0.f;
    float _rightValue = 0.f;
    engine::Vector3 _targetVector{0.f};
    engine::Quaternion _finalVector{1, 0, 0, 0};
    bool _subscribed = false;
};

}  // namespace GameMechBehaviours::MiniGames
