#pragma once
// The minigame kinds with rewarded items, and how many each has (item 0 is the default).
#include <map>
#include <vector>

#include "core/levels/mini_game_types.h"

class GamesThatHaveRewardedObjects {
public:
    static const std::vector<MiniGameTypes> RewardedLevelTypes;
    static const std::map<MiniGameTypes, int> RewardedLevelTypesItemCount;
};
