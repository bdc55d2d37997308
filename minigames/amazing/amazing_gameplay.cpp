/*
 * Starts the player and the watchers together and passes the result on as an event, skipping
 * references that are not set.
 */
#include "minigames/amazing/amazing_gameplay.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(Amazing_Gameplay);

void Amazing_Gameplay::Reflect(engine::Fields& f) {
    f.Field("_player", _player);
    f.Field("_enemies", _enemies);
    f.Field("_girlAnimator", _girlAnimator);
}

void Amazing_Gameplay::InitGameplay() {
    if (auto* player = _player.get()) player->InitPlayer(this);
    for (auto& enemy : _enemies)
        if (auto* e = enemy.get()) e->InitEnemy();
}

void Amazing_Gameplay::FinishGame(bool isSuccess) {
    if (isSuccess)
        if (auto* girl = _girlAnimator.get()) girl->SetTrigger("Win");
    // Raised for a loss too; only the girl's animation depends on winning.
    GameFinished.Raise(isSuccess);
}

}  // namespace GameMechBehaviours::MiniGames
