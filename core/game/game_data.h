/*
 * Makes the abstract-by-access GameDataBase constructible as one final type.
 */
#pragma once
#include "core/game/game_data_base.h"

class GameData final : public GameDataBase {
public:
    GameData() = default;
};
