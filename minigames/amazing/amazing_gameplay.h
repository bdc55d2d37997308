/*
 * Ties the authored characters together and offers a single start call and a single result event,
 * so the owner need not follow each of them.
 */
#pragma once
// The setup's root: the player, the watchers and the girl he walks toward.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "minigames/amazing/amazing_enemy.h"
#include "minigames/amazing/amazing_player.h"

namespace GameMechBehaviours::MiniGames {

class Amazing_Gameplay : public engine::Script {
    ENGINE_COMPONENT(Amazing_Gameplay)
public:
    // True when won.
    engine::Event<bool> GameFinished;

    void InitGameplay();
    void FinishGame(bool isSuccess);

    Amazing_Player* player() const { return _player.get(); }
    const std::vector<engine::Ref<Amazing_Enemy>>& enemies() const { return _enemies; }
    engine::Animator* girlAnimator() const { return _girlAnimator.get(); }

    void Reflect(engine::Fields& f) override;

private:
    // These references are filled through Reflect, so the accessors above return null for whatever
    // the content leaves unset.
    engine::Ref<Amazing_Player> _player;
    std::vector<engine::Ref<Amazing_Enemy>> _enemies;
    engine::Ref<engine::Animator> _girlAnimator;
};

}  // namespace GameMechBehaviours::MiniGames
