#pragma once
// The kinds of micro-game. A level's micro-game order entry holds the kind's value plus one,
// and -1 for none.
#include <cstdint>
#include <string>

#include "engine/content/reflect.h"

enum class MicroGameTypes : int32_t {
    SashimiItemRW = 0,
    MysteryBox = 1,
    Spinner = 2,
    SashimiItemWithMoney = 3,
    SashimiCharacterRW = 4,
    SashimiCharacterWithMoney = 5,
};

std::string ToString(MicroGameTypes type);

template <>
struct engine::EnumNames<MicroGameTypes> {
    static const EnumTable& Get();
};
