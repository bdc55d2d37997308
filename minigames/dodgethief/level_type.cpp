/*
 * Gives reflection the text name and number of each of the two layouts.
 */
#include "minigames/dodgethief/level_type.h"

const engine::EnumTable&
engine::EnumNames<MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts::LevelType>::Get() {
    static const EnumTable table{{{"Horizontal", 0}, {"Vertical", 1}}};
    return table;
}
