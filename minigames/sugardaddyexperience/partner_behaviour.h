#pragma once
// The one a purchase is for: a banknote makes them flinch ("Hit") until they turn sad, which
// their object's purchase does once.
#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace GameMechBehaviours::MiniGames {

class PartnerBehaviour : public engine::Script {
    ENGINE_COMPONENT(PartnerBehaviour)
public:
    static constexpr const char* kSad = "Sad";
    static constexpr const char* kHit = "Hit";

    bool IsSad = false;

    void OnParticleHit();
    void GetSad();

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Animator> _animator;
};

}  // namespace GameMechBehaviours::MiniGames
