#pragma once
// Fingerprint's brush drag: half-life smoothing and the brush's slant following its world x.
// It listens to the input only once Initialize runs (when the game starts).
#include "minigames/common/drag_controller_base.h"

namespace GameMechBehaviours::MiniGames {

class FingerprintBrushController : public DragControllerBase {
    ENGINE_COMPONENT(FingerprintBrushController)
public:
    FingerprintBrushController() { _angle = 25.f; }

    virtual void Initialize() { Subscribe(); }

    static void RegisterOperations(engine::Operations<FingerprintBrushController>& ops);
    void Reflect(engine::Fields& f) override;

protected:
    float SmoothTime(float dt) const override {
        return HalfLifeSmoothTime(dt, ControlLerpSensitivity);
    }
    std::optional<engine::Vector3> Tilt(float x) const override {
        return engine::Vector3(-114.f, -105.f - x * _angle, 112.f);
    }
    bool SubscribeOnStart() const override { return false; }
};

}  // namespace GameMechBehaviours::MiniGames
