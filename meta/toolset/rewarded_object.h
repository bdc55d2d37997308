#pragma once
// One tool of a toolset: the icon on its button and its pieces in the minigame's scene.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"

class RewardedObject {
public:
    engine::Ref<engine::Sprite> Icon;
    std::vector<engine::Ref<engine::Transform>> ObjectPieces;

    // The icon is authored by sprite name.
    void Reflect(engine::Fields& f);
};
