#pragma once
// Where a swipe sends the person at the front of the queue.
#include "engine/base/enum_names.h"

namespace GameMechBehaviours::MiniGames {

enum class TinderChoices { None = 0, Right = 1, Left = 2, Up = 3 };

}  // namespace GameMechBehaviours::MiniGames

template <>
struct engine::EnumNames<GameMechBehaviours::MiniGames::TinderChoices> {
    static const EnumTable& Get();
};
