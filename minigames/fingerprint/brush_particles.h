#pragma once
// The brush's dust: every listed particle system emits while the brush is down.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/render/particle_system.h"

namespace GameMechBehaviours::MiniGames {

struct BrushParticles {
    std::vector<engine::Ref<engine::ParticleSystem>> Particles;

    void Use(bool value) {
        for (const auto& ps : Particles)
            if (auto* p = ps.get()) p->emission.enabled = value;
    }
    void Reflect(engine::Fields& f) { f.Field("Particles", Particles); }
};

}  // namespace GameMechBehaviours::MiniGames
