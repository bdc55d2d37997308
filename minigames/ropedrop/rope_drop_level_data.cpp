/*
 * Binds the level root's four references to their authored fields, from which the manager takes
 * its climber, rig and camera on activation.
 */
#include "minigames/ropedrop/rope_drop_level_data.h"

#include "minigames/ropedrop/rope_drop_camera.h"
#include "minigames/ropedrop/rope_drop_character.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(RopeDropLevelData);

void RopeDropLevelData::Reflect(engine::Fields& f) {
    f.Field("Character", Character);
    f.Field("CameraFollowTransform", CameraFollowTransform);
    f.Field("RopeCamera", RopeCamera);
    f.Field("Camera", Camera);
}

}  // namespace GameMechBehaviours::MiniGames
