/*
 * Gives the three player modes fixed integer values and declares the lookup for their names.
 */
#pragma once
#include "engine/content/reflect.h"

namespace GameMechBehaviours::MiniGames {

enum class PlayerMode { FreeLook = 0, CameraMode = 1, Disabled = 2 };

}  // namespace GameMechBehaviours::MiniGames

template <>
struct engine::EnumNames<GameMechBehaviours::MiniGames::PlayerMode> {
    static const EnumTable& Get();
};
