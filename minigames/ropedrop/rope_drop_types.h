#pragma once
// What the climber can run into on the way down the wall.
#include "engine/content/reflect.h"

namespace GameMechBehaviours::MiniGames {

enum class CollisionTypes { Die = 0, Coin = 1, FinishLine = 2, Pants = 3, Shirt = 4, Awning = 5 };

}  // namespace GameMechBehaviours::MiniGames

template <>
struct engine::EnumNames<GameMechBehaviours::MiniGames::CollisionTypes> {
    static const EnumTable& Get();
};
