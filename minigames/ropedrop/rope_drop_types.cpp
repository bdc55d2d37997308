/*
 * Pairs each CollisionTypes name with its number for reflection; both must match the enum.
 */
#include "minigames/ropedrop/rope_drop_types.h"

const engine::EnumTable& engine::EnumNames<GameMechBehaviours::MiniGames::CollisionTypes>::Get() {
    static const EnumTable table{
        {{"Die", 0}, {"Coin", 1}, {"FinishLine", 2}, {"Pants", 3}, {"Shirt", 4}, {"Awning", 5}}};
    return table;
}
