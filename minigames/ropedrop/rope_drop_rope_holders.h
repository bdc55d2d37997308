#pragma once
// Keeps the rope's two held points on the climber: the hand and the knee follow reference points
// on the body every physics step, so the rope moves with the swing.
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace GameMechBehaviours::MiniGames {

class RopeDropRopeHolders : public engine::Script {
    ENGINE_COMPONENT(RopeDropRopeHolders)
public:
    static constexpr engine::Vector3 kHandAt{0.791f, -0.389f, 0.935f};
    static constexpr engine::Vector3 kKneeAt{-0.117f, -0.389f, 1.404f};

    engine::Ref<engine::Transform> _hand;
    engine::Ref<engine::Transform> _knee;
    engine::Ref<engine::Transform> _origHand;
    engine::Ref<engine::Transform> _origKnee;

    void Initialize();
    void Follow();

    void FixedUpdate() override { Follow(); }
    void Reflect(engine::Fields& f) override;
};

}  // namespace GameMechBehaviours::MiniGames
