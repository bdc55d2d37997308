#pragma once
// ShirtCleaning's tool drag: half-life smoothing, the tool turned about y by its world x, and a
// heavy haptic when a finger goes down. ApplyRule switches to the wide preset, whose depth
// curve pushes the target back the farther the tool is from the middle.
#include "minigames/common/drag_controller_base.h"

namespace GameMechBehaviours::MiniGames {

class BrushController : public DragControllerBase {
    ENGINE_COMPONENT(BrushController)
public:
    // The depth at |x| = |_xMax| with the curve on.
    static constexpr float kCurveDepth = 2.5f;

    void OnObjectSelected() override;
    void Update() override;
    void ApplyRule();
    void Dispose() override { DragControllerBase::Dispose(); }

    // The target's world z for the tool at world x: 0 in the middle, kCurveDepth at the edge.
    float CurveDepth(float x) const;
    bool useCurve() const { return _useCurve; }

    static void RegisterOperations(engine::Operations<BrushController>& ops);
    void Reflect(engine::Fields& f) override;

protected:
    float SmoothTime(float dt) const override {
        return HalfLifeSmoothTime(dt, ControlLerpSensitivity);
    }
    std::optional<engine::Vector3> Tilt(float x) const override {
        return engine::Vector3(0.f, 360.f - x * _angle, 0.f);
    }

private:
    bool _useCurve = false;
};

}  // namespace GameMechBehaviours::MiniGames
