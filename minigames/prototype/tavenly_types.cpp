/*
 * Supplies the name tables of the prototype's four enums and the two functions that write stats.
 * Each table is built on its first use and then shared. Its numbers repeat the enum values in the
 * header, so the two have to be changed together.
 */
#include "minigames/prototype/tavenly_types.h"

#include <algorithm>

#include "engine/prefs/player_prefs.h"

using namespace GameMechBehaviours::MiniGames::Tavenly;

const engine::EnumTable& engine::EnumNames<PlayerMode>::Get() {
    static const EnumTable t{{{"Idle", 0},
                              {"Enjoying", 1},
                              {"Walking", 2},
                              {"StreamingPhone", 3},
                              {"Cleaning", 4},
                              {"Eating", 5},
                              {"PuttingMask", 6}}};
    return t;
}
const engine::EnumTable& engine::EnumNames<StatType>::Get() {
    static const EnumTable t{{{"Hygiene", 0}, {"Happiness", 1}, {"Hungeriness", 2}}};
    return t;
}
const engine::EnumTable& engine::EnumNames<AreaType>::Get() {
    static const EnumTable t{{{"HappinessArea", 0}, {"SelfieArea", 1}, {"FoodArea", 2}}};
    return t;
}
const engine::EnumTable& engine::EnumNames<ViewType>::Get() {
    static const EnumTable t{{{"Normal", 0}, {"Selfie", 1}, {"PuttingMask", 2}}};
    return t;
}

namespace GameMechBehaviours::MiniGames::Tavenly {

void StoreStat(const char* key, float value) {
    engine::PlayerPrefs::SetFloat(key, std::clamp(value, 0.f, 1.f));
}

// The sum goes through StoreStat for its limits: 0.95 + 0.1 is stored as 1, and 0.05 - 0.1 as 0.
void AddToStat(const char* key, float change) {
    StoreStat(key, engine::PlayerPrefs::GetFloat(key) + change);
}

}  // namespace GameMechBehaviours::MiniGames::Tavenly
