#pragma once
// The life-sim prototype: a character walking a small scene with the floating d-pad, stat bars
// filled in areas, borders paid for with popularity, and a stream-chat quiz that a selfie area
// opens. No minigame kind names it and nothing in the game reaches it: it runs only from its
// own scene. Its names live in their own namespace (and its content types under "Tavenly."),
// since several are shared with other minigames.
#include "engine/base/enum_names.h"

namespace GameMechBehaviours::MiniGames::Tavenly {

enum class PlayerMode {
    Idle = 0,
    Enjoying = 1,
    Walking = 2,
    StreamingPhone = 3,
    Cleaning = 4,
    Eating = 5,
    PuttingMask = 6,
};

enum class StatType { Hygiene = 0, Happiness = 1, Hungeriness = 2 };

enum class AreaType { HappinessArea = 0, SelfieArea = 1, FoodArea = 2 };

enum class ViewType { Normal = 0, Selfie = 1, PuttingMask = 2 };

// The stored keys: floats nominally 0 to 1 for the stats, an int for popularity.
struct TavenlyDataKeys {
    static constexpr const char* __HAPPY_STAT__ = "happiness";
    static constexpr const char* __HUNGER_STAT__ = "hungriness";
    static constexpr const char* __HYGIENE_STAT__ = "hygiene";
    static constexpr const char* __POPULARITY__ = "popularity";
};

// Stored stats are kept within 0..1 whatever changes them.
void StoreStat(const char* key, float value);
void AddToStat(const char* key, float change);

}  // namespace GameMechBehaviours::MiniGames::Tavenly

template <>
struct engine::EnumNames<GameMechBehaviours::MiniGames::Tavenly::PlayerMode> {
    static const EnumTable& Get();
};
template <>
struct engine::EnumNames<GameMechBehaviours::MiniGames::Tavenly::StatType> {
    static const EnumTable& Get();
};
template <>
struct engine::EnumNames<GameMechBehaviours::MiniGames::Tavenly::AreaType> {
    static const EnumTable& Get();
};
template <>
struct engine::EnumNames<GameMechBehaviours::MiniGames::Tavenly::ViewType> {
    static const EnumTable& Get();
};
