/*
 * Binds the level's father flag, its characters and the two DNA prints to named fields, so the
 * right answer is content rather than code; the names must match the keys in the templates.
 */
#include "minigames/notthefather/not_the_father_level.h"

#include "engine/content/reflect.h"
#include "engine/core/transform.h"
#include "minigames/notthefather/baby.h"
#include "minigames/notthefather/dad.h"
#include "minigames/notthefather/mom.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(NotTheFatherLevel);

void NotTheFatherLevel::Reflect(engine::Fields& f) {
    f.Field("_trueFather", _trueFather);
    f.Field("_mom", _mom);
    f.Field("_dad", _dad);
    f.Field("_baby", _baby);
    f.Field("_dadDNA", _dadDNA);
    f.Field("_babyDNA", _babyDNA);
}

}  // namespace GameMechBehaviours::MiniGames
