#pragma once
// On the money emitter: a banknote that lands pays the object it hit, then upsets the partner
// it hit.
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace GameMechBehaviours::MiniGames {

class MoneyParticleSystem : public engine::Script {
    ENGINE_COMPONENT(MoneyParticleSystem)
public:
    void OnParticleCollision(engine::GameObject* other) override;
    int hits() const { return _hits; }

private:
    int _hits = 0;
};

}  // namespace GameMechBehaviours::MiniGames
