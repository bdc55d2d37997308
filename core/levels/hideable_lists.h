#pragma once
// A minigame's rewarded item variants, as sprites and as scene objects. Empty means the minigame
// has none of that kind to show.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"

class HideableSpriteList {
public:
    std::vector<engine::Ref<engine::Sprite>> Object;

    // Sprites are authored by name.
    void Reflect(engine::Fields& f);
};

class HideableGameObjectList {
public:
    std::vector<engine::Ref<engine::GameObject>> Object;

    void Reflect(engine::Fields& f) { f.Field("Object", Object); }
};
