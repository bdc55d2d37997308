#pragma once
// One cleaning tool of ShirtCleaning. The spray puffs when a finger goes down and every 0.5 s
// while it stays down (a haptic, a dab, 50 particles from each system); the brush scrubs from
// the moment it starts and again from every finger-down, its haptic's sharpness following the
// speed of the last drag. Both paint through their nearby-hit painter while the finger is down.
#include <cstdint>
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/paint/nearby_hit_painter.h"
#include "engine/render/particle_system.h"
#include "minigames/common/shirt_cleaning_input_manager.h"

namespace GameMechBehaviours::MiniGames {

class CleanerHandler : public engine::Script {
    ENGINE_COMPONENT(CleanerHandler)
public:
    enum class Cleaner { Spray = 0, Brush = 1 };

    static constexpr float kRepeatSeconds = 0.5f;
    static constexpr int kPuffParticles = 50;
    static constexpr float kSprayIntensity = 0.5f, kSpraySharpness = 1.f, kSprayDuration = 0.18f;
    static constexpr float kBrushIntensity = 0.45f, kBrushSharpness = 0.13f, kBrushDuration = 99.f;
    static constexpr float kMaxDeltaX = 40.f;

    void Start() override;
    void Update() override;

    void OnSelected();
    void OnReleased();
    void Dispose();
    void EmitParticle(bool value);
    void TriggerEmission(bool value);
    void EmitLoop();
    void InnerEmitter();

    static void RegisterOperations(engine::Operations<CleanerHandler>& ops);
    void Reflect(engine::Fields& f) override;

private:
    void StartBrushing();
    void CancelRepeat();
    void SetPainter(bool on);

    Cleaner _cleanerType = Cleaner::Spray;
    uint64_t _id = 0;
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;
    engine::Ref<engine::NearbyHitPainter> _painter;
    engine::Ref<ShirtCleaningInputManager> _inputManager;
    bool _loop = true;
    float _deltaX = 1.f;
    bool _continuousPlaying = false;
    bool _subscribed = false;
};

}  // namespace GameMechBehaviours::MiniGames

namespace engine {
template <>
struct EnumNames<GameMechBehaviours::MiniGames::CleanerHandler::Cleaner> {
    static const EnumTable& Get();
};
}  // namespace engine
