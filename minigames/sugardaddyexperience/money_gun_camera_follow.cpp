/*
 * Exposes the inherited change of follow method as an operation that can be called by name.
 */
#include "minigames/sugardaddyexperience/money_gun_camera_follow.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(MoneyGunCameraFollow);

void MoneyGunCameraFollow::RegisterOperations(engine::Operations<MoneyGunCameraFollow>& ops) {
    // The cast names the exact signature, selecting the version that takes a FollowType.
    ops.Add("ChangeFollowMethod", static_cast<void (MoneyGunCameraFollow::*)(FollowType)>(
                                      &MoneyGunCameraFollow::ChangeFollowMethod));
}

}  // namespace GameMechBehaviours::MiniGames
