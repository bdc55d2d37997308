/*
 * Reads a level's list of objects and, on reading only, attaches a check of its length. An empty
 * message means the list passes.
 */
#include "minigames/houserobbery/house_robbery_level_data.h"

#include <string>

#include "minigames/houserobbery/house_robbery_collectible.h"

namespace GameMechBehaviours::MiniGames::HouseRobbery {

ENGINE_REGISTER_COMPONENT(HouseRobberyLevelData);

void HouseRobberyLevelData::Reflect(engine::Fields& f) {
    f.Field("Collectibles", Collectibles);
    if (f.reading()) {
        // Taken after the field is read and captured by value, so the check uses the loaded
        // length. A count of 1 yields a message, 2 passes.
        const size_t count = Collectibles.size();
        f.Validate("Collectibles", [count]() -> std::string {
            if (count >= static_cast<size_t>(kFewestCollectibles)) return {};
            return std::to_string(count) + " collectibles; a level needs two or more";
        });
    }
}

}  // namespace GameMechBehaviours::MiniGames::HouseRobbery
