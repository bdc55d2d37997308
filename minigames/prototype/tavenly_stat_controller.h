#pragma once
// One stat bar of the interface. Activation flips the sign of its display offset, reads its
// stored stat, and slides the bar into its place; from then on the fill eases toward the stored
// value plus the offset, one tween at a time.
#include <cstdint>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "minigames/prototype/tavenly_types.h"

namespace engine {
class Image;
}  // namespace engine

namespace GameMechBehaviours::MiniGames::Tavenly {

class TavenlyStatController : public engine::Script {
    ENGINE_COMPONENT_NAMED(TavenlyStatController, "Tavenly.TavenlyStatController")
public:
    static constexpr float kSlideSeconds = 0.4f;
    static constexpr float kGrownScale = 1.5f;
    static constexpr float kFillSeconds = 0.5f;

    engine::Vector3 TargetPlaceForStat{0, 0, 0};
    Tavenly::StatType StatType = Tavenly::StatType::Happiness;
    bool IsActive = false;
    engine::Ref<engine::Image> FillerImage;
    float ChangeAmount = 0.f;

    void Activate();
    // The stored key of its stat, chosen at activation; empty before.
    const char* Key() const { return _key; }
    // What the fill moves toward.
    float Target() const;

    void Update() override;
    void Reflect(engine::Fields& f) override;

private:
    const char* _key = "";
    uint64_t _fillTween = 0;
    float _fillTarget = 0.f;
};

}  // namespace GameMechBehaviours::MiniGames::Tavenly
