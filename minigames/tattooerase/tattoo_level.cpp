/*
 * Registers the component and ties its three strings to the field names under which content
 * supplies them.
 */
#include "minigames/tattooerase/tattoo_level.h"

namespace GameMechBehaviours::MiniGames::TattooErase {

ENGINE_REGISTER_COMPONENT(TattooLevel);

void TattooLevel::Reflect(engine::Fields& f) {
    f.Field("FirstTex", FirstTex);
    f.Field("SecondTex", SecondTex);
    f.Field("Outliner", Outliner);
}

}  // namespace GameMechBehaviours::MiniGames::TattooErase
