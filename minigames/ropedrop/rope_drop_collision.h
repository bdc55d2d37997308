#pragma once
// An obstacle, a pick-up or the finish line on the wall, and its own answer to being touched.
#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "minigames/ropedrop/rope_drop_types.h"

namespace GameMechBehaviours::MiniGames {

class RopeDropCollision : public engine::Script {
    ENGINE_COMPONENT(RopeDropCollision)
public:
    CollisionTypes CollisionType = CollisionTypes::Die;
    engine::Ref<engine::Animator> _animator;  // may be empty for Die
    engine::Ref<engine::GameObject> _particleSystem;

    void OnHit();

    void Reflect(engine::Fields& f) override;
};

}  // namespace GameMechBehaviours::MiniGames
