#pragma once
// Fingerprint's brush drag: half-life smoothing and the brush's slant following its world x.
// It listens to the input only once Initialize runs (when the game starts); from then on the
// brush paints, animates and dusts while a finger is down. Dispose lets go of the input and
// shrinks the brush away, leaving painter and dust as the last finger event left them.
#include "engine/anim/animator.h"
#include "engine/paint/nearby_hit_painter.h"
#include "minigames/common/drag_controller_base.h"
#include "minigames/fingerprint/brush_particles.h"

namespace GameMechBehaviours::MiniGames {

class FingerprintBrushController : public DragControllerBase {
    ENGINE_COMPONENT(FingerprintBrushController)
public:
    static constexpr float kShownScale = 1.4f;
    static constexpr float kScaleTime = 0.25f;

    FingerprintBrushController() { _angle = 25.f; }

    virtual void Initialize();
    void OnObjectSelected() override;
    void OnObjectRelease() override;
    void Dispose() override;

    bool brushing() const { return _enabled; }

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
    bool Runs() const override { return _enabled; }

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::NearbyHitPainter> _hitNearby;
    BrushParticles _particles;
    bool _enabled = false;
};

}  // namespace GameMechBehaviours::MiniGames
