#pragma once
// A point of the man's path: its trigger counts once, then is switched off.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/physics/collider.h"

namespace GameMechBehaviours::MiniGames {

class OneNightEscaperPathCheckpoint : public engine::Script {
    ENGINE_COMPONENT(OneNightEscaperPathCheckpoint)
public:
    void DeactivateTheCheckpoint();
    engine::Collider* CheckpointCollider() const { return _collider.get(); }

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Collider> _collider;
};

}  // namespace GameMechBehaviours::MiniGames
