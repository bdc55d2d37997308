#pragma once
// The particle transition after a won level and around the chest room. The effect plays by
// itself when the transition's object becomes active.
#include "core/ui/transitions/transition_particle_ui.h"

namespace engine {
class ParticleSystem;
}

namespace UI::Transition {

class MinigameTransitionParticleUI : public TransitionParticleUI {
    ENGINE_COMPONENT(MinigameTransitionParticleUI)
public:
    // The effect's duration plus the longest start lifetime of its particles.
    float MaxParticleLifeTime() const override;

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::ParticleSystem> _particleSystem;
};

}  // namespace UI::Transition
