#pragma once
// A border that blocks the way until the character has paid for it: one popularity point per
// physics step of contact, while there is popularity to pay. At a count of 0 it shrinks away,
// once, and brings in the hunger bar.
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace engine {
class Text;
}  // namespace engine

namespace GameMechBehaviours::MiniGames::Tavenly {

class TavenlyCharacterBehaviour;

class TavenlyBorderBehaviour : public engine::Script {
    ENGINE_COMPONENT_NAMED(TavenlyBorderBehaviour, "Tavenly.TavenlyBorderBehaviour")
public:
    static constexpr float kShrinkSeconds = 0.2f;

    engine::Ref<engine::Text> RequiredPopularity;
    int CurrentRequiredPopularity = 0;

    bool IsOpening() const { return _opening; }

    void OnCollisionStay(const engine::Collision& collision) override;
    void Reflect(engine::Fields& f) override;

private:
    bool _opening = false;
};

}  // namespace GameMechBehaviours::MiniGames::Tavenly
