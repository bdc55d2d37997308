#pragma once
// What a piece of evidence, or a whole level's verdict, says about the partner.
#include "engine/base/enum_names.h"

namespace GameMechBehaviours::MiniGames {

enum class StateOfSuspicion { Innocent = 1, Cheater = 2 };

}  // namespace GameMechBehaviours::MiniGames

template <>
struct engine::EnumNames<GameMechBehaviours::MiniGames::StateOfSuspicion> {
    static const EnumTable& Get();
};
