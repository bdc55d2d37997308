#pragma once
// The noise meter: a bar turned about its z axis from +offset (quiet) to -offset (full) and a red
// warning image whose alpha rises past half. Steps push the value up, the quiet after a step
// pulls it down, and a bar movement that ends above 0.95 is heard: the meter raises OnFail once
// and takes no more changes.
//
// Rules the code keeps:
// - While a bar movement runs, decreases are dropped; an increase cancels the movement (without
//   its end check) and starts its own.
// - The value never goes below 0; a decrease that reaches 0 leaves the bar where it was and
//   holds further decreases until the next increase.
#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace GameMechBehaviours::MiniGames {

class NoiseMeterBehaviour : public engine::Script {
    ENGINE_COMPONENT(NoiseMeterBehaviour)
public:
    static constexpr float kFailValue = 0.95f;
    static constexpr float kIncreaseTime = 0.2f;
    static constexpr float kDecreaseTime = 0.25f;
    static constexpr float kWarningTime = 0.1f;

    engine::Event<> OnFail;

    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::RectTransform> BarRectTransform;
    engine::Ref<engine::Image> WarningImage;

    void UpdateTheBarRotation(float changeOfValue);
    // Whether the value lies in a warning window.
    bool CheckForWarn() const;
    // Stops taking changes, as after a fail; a bar movement under way does not fail.
    void Disable();

    float CurrentPercentage() const { return _currentPercentage; }
    bool ValueChanging() const { return _valueChanging; }
    bool IsEnabled() const { return _enabled; }
    float BarAngle() const { return _barAngle; }

    static bool InWarningWindow(float value);
    void Reflect(engine::Fields& f) override;

private:
    void MoveBar(float angle);
    void TweenWarningImage();

    float _rotationOffset = 75.f;
    float _currentPercentage = 0.f;
    float _barSpeed = 0.f;
    bool _valueChanging = false;
    bool _enabled = true;
    float _barAngle = 75.f;
    bool _barAngleRead = false;
};

}  // namespace GameMechBehaviours::MiniGames
