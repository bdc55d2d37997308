#pragma once
// The rubber stamp over the desk: one press inks it green (real) or red (fake), splashes in the
// same colour and plays its stamp animation. Shared by the father and mother desks.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {
class Animator;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace GameMechBehaviours::MiniGames {

class StampController : public engine::Script {
    ENGINE_COMPONENT(StampController)
public:
    struct StampMaterial {
        engine::Material Red;
        engine::Material Green;
        void Reflect(engine::Fields& f);
    };

    // The ink sits in the mesh's second material slot.
    static constexpr size_t kInkSlot = 1;

    void Use(bool yes);
    void ChangeSplashColor(const engine::Color& color);
    // For the stamp's own animation event.
    void Vibration();

    static void RegisterOperations(engine::Operations<StampController>& ops);
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::MeshRenderer> _meshRenderer;
    engine::Ref<engine::ParticleSystem> _splashParticle;
    StampMaterial _stampMaterial;
};

}  // namespace GameMechBehaviours::MiniGames
