#pragma once
// DartMyEx's camera: it trails the dart holder at (0, 0, -10), closing in at 5 per second.
#include "minigames/common/camera_follower_base.h"

namespace GameMechBehaviours::MiniGames {

class CameraFollower : public CameraFollowerBase {
    ENGINE_COMPONENT(CameraFollower)
public:
    static void RegisterOperations(engine::Operations<CameraFollower>& ops);
};

}  // namespace GameMechBehaviours::MiniGames
