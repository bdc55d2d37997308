#pragma once
// The root of one HouseRobbery level: the true collectibles in order, the first half in the
// first room and the rest in the second.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace GameMechBehaviours::MiniGames::HouseRobbery {

class HouseRobberyCollectible;

class HouseRobberyLevelData : public engine::Script {
    ENGINE_COMPONENT(HouseRobberyLevelData)
public:
    // One object alone would wait in a second room that never opens.
    static constexpr int kFewestCollectibles = 2;

    std::vector<engine::Ref<HouseRobberyCollectible>> Collectibles;

    void Reflect(engine::Fields& f) override;
};

}  // namespace GameMechBehaviours::MiniGames::HouseRobbery
