#pragma once
// The two layouts of a DodgeThief level: the thief runs along the floor through upright laser
// frames, or hangs on a rope and drops down a shaft through flat laser grids.
#include "engine/content/reflect.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

enum class LevelType { Horizontal = 0, Vertical = 1 };

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts

template <>
struct engine::EnumNames<MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts::LevelType> {
    static const EnumTable& Get();
};
