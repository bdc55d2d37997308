#pragma once
// ShirtCleaning's tool drag: half-life smoothing, the tool turned about y by its world x, and a
// heavy haptic when a finger goes down.
#include "minigames/common/drag_controller_base.h"

namespace GameMechBehaviours::MiniGames {

class BrushController : public DragControllerBase {
    ENGINE_COMPONENT(BrushController)
public:
    void OnObjectSelected() override;

    void Reflect(engine::Fields& f) override;

protected:
    float SmoothTime(float dt) const override {
        return HalfLifeSmoothTime(dt, ControlLerpSensitivity);
    }
    std::optional<engine::Vector3> Tilt(float x) const override {
        return engine::Vector3(0.f, 360.f - x * _angle, 0.f);
    }
};

}  // namespace GameMechBehaviours::MiniGames
