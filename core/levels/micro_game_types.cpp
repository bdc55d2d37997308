/*
 * Holds the name table of the micro-game kinds and turns a kind into its name; a value outside the
 * table, such as -2, comes out as its decimal number.
 */
#include "core/levels/micro_game_types.h"

const engine::EnumTable& engine::EnumNames<MicroGameTypes>::Get() {
    static const EnumTable table{{
        {"SashimiItemRW", 0},
        {"MysteryBox", 1},
        {"Spinner", 2},
        {"SashimiItemWithMoney", 3},
        {"SashimiCharacterRW", 4},
        {"SashimiCharacterWithMoney", 5},
    }};
    return table;
}

std::string ToString(MicroGameTypes type) {
    if (auto* n = engine::EnumNames<MicroGameTypes>::Get().NameOf(static_cast<int>(type)))
        return *n;
    return std::to_string(static_cast<int>(type));
}
