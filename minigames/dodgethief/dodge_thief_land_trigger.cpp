/*
 * Reports a landing to the thief on entry and, in Vertical levels, hides the passed obstacle after
 * the exit. Both handlers look for ThiefBodyController on the collider's own object and ignore a
 * caught thief.
 */
#include "minigames/dodgethief/dodge_thief_land_trigger.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "minigames/dodgethief/level_type.h"
#include "minigames/dodgethief/thief_body_controller.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

ENGINE_REGISTER_COMPONENT(DodgeThiefLandTrigger);

void DodgeThiefLandTrigger::Reflect(engine::Fields& f) {
    f.Field("_laserObstacleParent", _laserObstacleParent);
}

// Only the thief's own body collider counts, once per landing, not its limbs' volumes.
void DodgeThiefLandTrigger::OnTriggerEnter(engine::Collider* other) {
    auto* thief = other ? other->GetComponent<ThiefBodyController>() : nullptr;
    // A caught thief that still moves into the volume must not count as having passed.
    if (thief && !thief->IsCaught) thief->LaserObstaclePassed();
}

void DodgeThiefLandTrigger::OnTriggerExit(engine::Collider* other) {
    auto* thief = other ? other->GetComponent<ThiefBodyController>() : nullptr;
    // Horizontal levels stop here, since the camera rig has its own step for hiding their
    // obstacles.
    if (!thief || thief->IsCaught || thief->LevelType != LevelType::Vertical) return;
    engine::GameObject* parent = _laserObstacleParent.get();
    if (!parent) return;
    engine::Tween::DelayedCall(parent, kHideDelay, [parent] { parent->SetActive(false); });
}

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
