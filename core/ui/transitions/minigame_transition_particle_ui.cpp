/*
 * Reads the authored particle system to tell the base class how many seconds its timer must run
 * before it closes the transition.
 */
#include "core/ui/transitions/minigame_transition_particle_ui.h"

#include "engine/content/reflect.h"
#include "engine/render/particle_system.h"

namespace UI::Transition {

ENGINE_REGISTER_COMPONENT(MinigameTransitionParticleUI);

float MinigameTransitionParticleUI::MaxParticleLifeTime() const {
    const engine::ParticleSystem* ps = _particleSystem.get();
    // With no system set, the timer gets 0 seconds.
    if (!ps) return 0.f;
    return ps->main.duration + ps->main.startLifetime.constantMax;
}

void MinigameTransitionParticleUI::Reflect(engine::Fields& f) {
    TransitionParticleUI::Reflect(f);
    f.Field("_particleSystem", _particleSystem);
}

}  // namespace UI::Transition
