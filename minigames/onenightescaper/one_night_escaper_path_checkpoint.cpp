/*
 * Switches off the collider of a path point once the man has reached it, so the same point cannot
 * move him on twice.
 */
#include "minigames/onenightescaper/one_night_escaper_path_checkpoint.h"

#include "engine/content/reflect.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(OneNightEscaperPathCheckpoint);

void OneNightEscaperPathCheckpoint::Reflect(engine::Fields& f) {
    f.Field("_collider", _collider);
}

void OneNightEscaperPathCheckpoint::DeactivateTheCheckpoint() {
    if (auto* c = _collider.get()) c->set_enabled(false);
}

}  // namespace GameMechBehaviours::MiniGames
