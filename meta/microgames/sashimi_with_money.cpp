/*
 * Adds a price condition to the opening check of Sashimi: the base class decides first, then the
 * prize is compared with the player's score.
 */
#include "meta/microgames/sashimi_with_money.h"

#include "core/game/game_data_manager.h"

namespace GameMechBehaviours::MicroGames {

ENGINE_REGISTER_COMPONENT(SashimiWithMoney);

bool SashimiWithMoney::CheckMicroGameCanBeOpened(bool hasRewardedObjects, MiniGameTypes miniType,
                                                 bool frontMicroGame, bool is2D, bool is3D,
                                                 int prize, bool restarted) {
    if (!Sashimi::CheckMicroGameCanBeOpened(hasRewardedObjects, miniType, frontMicroGame, is2D,
                                            is3D, prize, restarted))
        return false;
    // A prize of 0 has to be refused by itself, as a score of 0 would pass the comparison. With a
    // prize of 50, a score of 50 opens and 49 does not.
    return prize != 0 && Managers::GameDataManager::Score() >= prize;
}

}  // namespace GameMechBehaviours::MicroGames
