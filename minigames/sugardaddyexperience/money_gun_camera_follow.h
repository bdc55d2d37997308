#pragma once
// The money gun's camera: it trails the shooter at (0, 0, -10) by default, closing in at 5 per
// second. The controller enables it when play starts; the end of the round stops it.
#include "minigames/common/camera_follower_base.h"

namespace GameMechBehaviours::MiniGames {

class MoneyGunCameraFollow : public CameraFollowerBase {
    ENGINE_COMPONENT(MoneyGunCameraFollow)
public:
    static void RegisterOperations(engine::Operations<MoneyGunCameraFollow>& ops);
};

}  // namespace GameMechBehaviours::MiniGames
