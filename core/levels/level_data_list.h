#pragma once
// The asset of every authored level record, in authoring order (play order comes from the
// configured level order, not from here).
#include <vector>

#include "core/levels/level_data.h"
#include "engine/content/reflect.h"

class LevelDataList {
public:
    std::vector<GameMechBehaviours::Level::LevelData> Levels;

    void Reflect(engine::Fields& f) { f.Field("Levels", Levels); }
};
