#pragma once
// The minigame object templates, one or more per kind; the host builds the first of a kind.
#include <vector>

#include "engine/content/reflect.h"

class MiniGamesPrefabList {
public:
    std::vector<engine::TemplateRef> MiniGamePrefabs;

    void Reflect(engine::Fields& f) { f.Field("MiniGamePrefabs", MiniGamePrefabs); }
};
