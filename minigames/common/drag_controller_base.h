#pragma once
// Drags move a target point inside a clamped rectangle of its parent's x and y; a visible
// object follows the point with critically damped smoothing, and copies with an angular object
// tilt it by the follower's world x. The target point stays where a drag left it, so the next
// drag goes on from there.
//
// A copy supplies its smoothing time (from the frame step and `ControlLerpSensitivity`) and, if
// it tilts, the tilt's Euler angles; it may subscribe later than Start (SubscribeOnStart) and
// stop its per-frame smoothing (Runs).
#include <optional>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/ui/event_system.h"
#include "minigames/common/shirt_cleaning_input_manager.h"

namespace GameMechBehaviours::MiniGames {

class DragControllerBase : public engine::Script {
public:
    // 1 - 0.5^(dt k): framerate-independent closing in.
    static float HalfLifeSmoothTime(float dt, float k);
    // dt k.
    static float LinearSmoothTime(float dt, float k);

    void Start() override;
    void Update() override;

    // The drag listener: moves the target by the pointer's delta, clamped.
    virtual void Move(const engine::PointerEventData& pointerData);
    virtual void OnObjectSelected() {}
    virtual void OnObjectRelease() {}
    void MoveTargetWithLerp();
    // Lets go of the input manager's three events; copies add their own clean-up.
    virtual void Dispose();

    bool subscribed() const { return _subscribed; }
    engine::Transform* target() const { return _targetPosWithoutLerp.get(); }
    engine::Transform* movingObject() const { return _movingObject.get(); }
    const engine::Vector3& velocity() const { return vel; }

    void Reflect(engine::Fields& f) override;

    bool _isGameFinished = false;
    engine::Vector3 currentEulerAngles{0.f, 0.f, 0.f};
    float ControlLerpSensitivity = 5.f;

protected:
    virtual float SmoothTime(float dt) const = 0;
    // The tilt for the follower's world x; none for copies without one.
    virtual std::optional<engine::Vector3> Tilt(float /*x*/) const { return std::nullopt; }
    virtual bool SubscribeOnStart() const { return true; }
    virtual bool Runs() const { return true; }

    // Subscribes to the input manager and puts the target at the follower.
    void Subscribe();

    engine::Ref<ShirtCleaningInputManager> _inputManager;
    engine::Ref<engine::Transform> _movingObject;
    engine::Ref<engine::Transform> _angularObject;
    engine::Ref<engine::Transform> _targetPosWithoutLerp;
    float _stepSize = 0.05f;
    float _xMin = -1.f;
    float _xMax = 1.f;
    float _yMin = -1.f;
    float _yMax = 1.f;
    engine::Vector3 _charModelPos{0.f, 0.f, 0.f};
    engine::Vector3 vel{0.f, 0.f, 0.f};
    float _angle = 2.5f;

private:
    bool _subscribed = false;
};

}  // namespace GameMechBehaviours::MiniGames
