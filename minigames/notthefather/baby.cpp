/*
 * Binds the baby's two parent transforms to their content fields; the header's getters hand them
 * out.
 */
#include "minigames/notthefather/baby.h"

#include "engine/content/reflect.h"
#include "engine/core/transform.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(Baby);

void Baby::Reflect(engine::Fields& f) {
    f.Field("_babyModelParent", _babyModelParent);
    f.Field("_babyPhotoParent", _babyPhotoParent);
}

}  // namespace GameMechBehaviours::MiniGames
