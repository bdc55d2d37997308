#pragma once
// A spinnable wheel of six slices. A spin turns the disc 2 to 4 whole turns plus r sixths and a
// jitter of at most 22.5 degrees, over 3 s easing out, with the game stood still; it ticks a
// haptic every 10 degrees and, when it stops, presents the slice under the pointer, which is
// Slices[(6 - r) mod 6] because the disc's rest angle is -30 degrees. A press or a drag on the
// wheel asks for a spin (the wheel manager decides).
#include <functional>
#include <memory>
#include <vector>

#include "core/input/player_input_base.h"
#include "engine/content/registry.h"
#include "engine/core/event.h"

namespace Utilities {
class TweenWrapper;
}

namespace GameMechBehaviours::MicroGames {

class Slice;

class Wheel : public PlayerInputBase {
    ENGINE_COMPONENT(Wheel)
public:
    static constexpr float kSpinSeconds = 3.f;
    static constexpr float kScaleSeconds = 0.5f;
    static constexpr float kRestAngle = -30.f;
    static constexpr float kJitter = 22.5f;

    engine::Event<> OnTurnClicked;
    engine::Event<> OnTurnComplete;

    engine::Ref<engine::GameObject> WheelObject;
    float time = 0.f;
    bool rotateStarted = false;
    int rotationCount = 0;
    int vibrationCount = 0;
    std::vector<engine::Ref<Slice>> Slices;
    engine::Ref<engine::GameObject> Particles;

    void Activate(std::function<void()> action);
    void Deactivate(std::function<void()> action);
    virtual void RotateWheel();
    void CallRotateComplete();
    // Collapses the wheel at once (a tween of no real length), as the manager does at set-up.
    void ScaleToZero();

    Slice* SelectedSlice() const;
    // The disc angle the last spin ends at (the jitter included).
    float TargetAngle() const { return _targetAngle; }

    void OnMultitouchOtherFingersDragged(const engine::PointerEventData&) override {}
    void OnObjectDragged(const engine::PointerEventData&) override { OnTurnClicked.Raise(); }
    void OnObjectSelected(const engine::PointerEventData&) override { OnTurnClicked.Raise(); }
    void OnObjectReleased(const engine::PointerEventData&) override {}
    void OnFingerChanged(const engine::PointerEventData&, int) override {}
    void InitOnActivate() override {}

    void Reflect(engine::Fields& f) override;

protected:
    // Spins to rest + r sixths and stops on `stop`.
    void Spin(int r, Slice* stop);
    void OnRotationUpdate();

    engine::Ref<Slice> _selectedSlice;
    std::shared_ptr<Utilities::TweenWrapper> _rotateTween;
    std::shared_ptr<Utilities::TweenWrapper> _scaleTween;
    float _lastRotZ = 330.f;
    float _targetAngle = 0.f;
};

}  // namespace GameMechBehaviours::MicroGames
