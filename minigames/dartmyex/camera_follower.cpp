#include "minigames/dartmyex/camera_follower.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(CameraFollower);

void CameraFollower::RegisterOperations(engine::Operations<CameraFollower>& ops) {
    // The operations table wants members of this class itself.
    ops.Add("ChangeFollowMethod",
            static_cast<void (CameraFollower::*)(FollowType)>(&CameraFollower::ChangeFollowMethod));
}

}  // namespace GameMechBehaviours::MiniGames
