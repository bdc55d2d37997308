#pragma once
// The partner waiting at a meet area. A won date makes her glow with hearts ("Excited"); a
// lost one breaks her heart and, a second later, has her slap ("Slap"); the slap clip's
// animation event lands the slap (InvokeOnSlap), which the level turns into the lost level.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {
class Animator;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace GameMechBehaviours::MiniGames {

class HandleDatesPlayboyController;

class HandleDatesPartnerBehaviour : public engine::Script {
    ENGINE_COMPONENT(HandleDatesPartnerBehaviour)
public:
    static constexpr float kSlapDelay = 1.f;
    static constexpr float kLoveEmissionRate = 5.f;

    engine::Event<> OnSlap;
    engine::Ref<engine::Transform> EyeViewHeight;
    engine::Ref<engine::Transform> LookAtTransform;
    engine::Ref<engine::Animator> PartnerAnimator;
    engine::Ref<engine::ParticleSystem> LoveParticle;
    engine::Ref<engine::ParticleSystem> HeartBrokenParticle;
    engine::Ref<HandleDatesPlayboyController> PlayboyController;

    void HandleLoveParticle();
    void HearthBroken();
    void InvokeOnSlap();

    static void RegisterOperations(engine::Operations<HandleDatesPartnerBehaviour>& ops);
    void Reflect(engine::Fields& f) override;
};

}  // namespace GameMechBehaviours::MiniGames
