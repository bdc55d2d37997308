#pragma once
// What the escaper can walk into, and what he can wear. The outfit kinds map ThiefOutfit to
// Thief and NurseOutfit to Nurse; the numbers of the two lists differ.
#include "engine/content/reflect.h"

namespace GameMechBehaviours::MiniGames {

enum class Collectable { Key = 0, ThiefOutfit = 1, NurseOutfit = 2, Stealable = 3, Door = 4 };
enum class Outfit { Prisoner = 0, Nurse = 1, Thief = 2 };
enum class StartStatus { Idle = 0, Sleeping = 1, Patrolling = 2, LookAround = 3 };

}  // namespace GameMechBehaviours::MiniGames

template <>
struct engine::EnumNames<GameMechBehaviours::MiniGames::Collectable> {
    static const EnumTable& Get();
};
template <>
struct engine::EnumNames<GameMechBehaviours::MiniGames::Outfit> {
    static const EnumTable& Get();
};
template <>
struct engine::EnumNames<GameMechBehaviours::MiniGames::StartStatus> {
    static const EnumTable& Get();
};
