#pragma once
// A crowd extra of the dates: a crowd member (crowd_member.h), started by its level.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "minigames/common/crowd_member.h"

namespace GameMechBehaviours::MiniGames {

class HandleDatesNPCBehaviour : public engine::Script {
    ENGINE_COMPONENT(HandleDatesNPCBehaviour)
public:
    GameMechBehaviours::MiniGames::StartingStyle StartingStyle =
        GameMechBehaviours::MiniGames::StartingStyle::Standing;
    std::vector<engine::AnimationClip> IdleAnims;

    void Initialize();

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Animator> _animator;
};

}  // namespace GameMechBehaviours::MiniGames
