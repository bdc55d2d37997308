#pragma once
// A trigger zone the character walks into: food (eats), happiness (enjoys) or selfie (the mask
// and the stream quiz). Its star fades each time the character comes in.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "minigames/prototype/tavenly_types.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace GameMechBehaviours::MiniGames::Tavenly {

class TavenlyInteractionArea : public engine::Script {
    ENGINE_COMPONENT_NAMED(TavenlyInteractionArea, "Tavenly.TavenlyInteractionArea")
public:
    static constexpr float kStarShrinkSeconds = 0.2f;

    Tavenly::AreaType AreaType = Tavenly::AreaType::HappinessArea;
    bool StarAvailable = false;
    engine::Ref<engine::GameObject> StarObject;
    engine::Ref<engine::ParticleSystem> Aura;

    void OnCharEnters();

    void Reflect(engine::Fields& f) override;
};

}  // namespace GameMechBehaviours::MiniGames::Tavenly
