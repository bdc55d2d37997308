/*
 * Carries the micro-game templates as one list, reflected under the field name MicroGamePrefabs.
 */
#pragma once
// The micro-game object templates.
#include <vector>

#include "engine/content/reflect.h"

class MicroGamesPrefabList {
public:
    std::vector<engine::TemplateRef> MicroGamePrefabs;

    void Reflect(engine::Fields& f) { f.Field("MicroGamePrefabs", MicroGamePrefabs); }
};
