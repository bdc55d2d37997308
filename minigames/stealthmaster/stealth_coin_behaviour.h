#pragma once
// A coin on the floor: it shrinks away when the thief walks over it; it carries no money.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/animation_curve.h"
#include "engine/physics/collider.h"

namespace GameMechBehaviours::MiniGames {

class StealthCoinBehaviour : public engine::Script {
    ENGINE_COMPONENT(StealthCoinBehaviour)
public:
    static constexpr float kVanishTime = 0.3f;

    void Collect();
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Collider> _collider;
    engine::AnimationCurve _curve;
};

}  // namespace GameMechBehaviours::MiniGames
