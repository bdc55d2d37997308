#pragma once
// A tattoo tool, the eraser or the pen: it slides in along its local z, then paints under the
// finger (its brush stays on from the slide-in to the first release) and puffs its particles;
// the eraser puffs at every touch and lift, both every half second while held.
#include <functional>
#include <memory>
#include <vector>

#include "core/util/tween_wrapper.h"
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/paint/nearby_hit_painter.h"
#include "engine/render/particle_system.h"

namespace GameMechBehaviours::MiniGames::TattooErase {

class InputManager;

enum class PainterType { Eraser = 0, Pen = 1 };

class Painter : public engine::Script {
    ENGINE_COMPONENT(Painter)
public:
    static constexpr float kSlideDistance = 20.f;
    static constexpr float kSlideTime = 0.5f;
    static constexpr float kSlideOutZ = 60.f;
    static constexpr float kEmitInterval = 0.5f;
    static constexpr int kParticlesPerEmit = 50;

    PainterType _cleanerType = PainterType::Eraser;
    engine::Ref<engine::NearbyHitPainter> _painter;
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;

    void Initialize(InputManager* inputManager, std::function<void()> onComplete = {});
    void OnSelected();
    void OnReleased();
    void Dispose(float delay = 0.01f, std::function<void()> onComplete = {});
    void EmitParticle(bool value);
    void EmitLoop();
    void InnerEmitter();
    void TriggerEmission(bool value);

    bool initialized() const { return _initialized; }
    bool holded() const { return _holded; }

    void Update() override;
    void OnDestroy() override;
    void Reflect(engine::Fields& f) override;

private:
    void Brush(bool on);
    void Unsubscribe();

    engine::Ref<InputManager> _inputManager;
    bool _initialized = false;
    bool _holded = false;
    bool _loop = false;
    std::shared_ptr<Utilities::TweenWrapper> _tween;
    std::shared_ptr<Utilities::TweenWrapper> _moveTween;
    std::shared_ptr<Utilities::TweenWrapper> _delayTween;
};

}  // namespace GameMechBehaviours::MiniGames::TattooErase

template <>
struct engine::EnumNames<GameMechBehaviours::MiniGames::TattooErase::PainterType> {
    static const EnumTable& Get();
};
