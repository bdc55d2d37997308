/*
 * Starts the thief's jump when he enters the obstacle's trigger, and gives the obstacle's lasers a
 * reference to him. Initialize has to run before the lasers need that reference, while the trigger
 * finds the thief through the collider.
 */
#include "minigames/dodgethief/laser_obstacle_behaviour.h"

#include "engine/physics/collider.h"
#include "minigames/dodgethief/dodge_thief_laser_behaviour.h"
#include "minigames/dodgethief/thief_body_controller.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

ENGINE_REGISTER_COMPONENT(LaserObstacleBehaviour);

void LaserObstacleBehaviour::Reflect(engine::Fields& f) {
    f.Field("_lasers", _lasers);
}

// Empty entries in the laser list are skipped.
void LaserObstacleBehaviour::Initialize(ThiefBodyController* thief) {
    for (auto& l : _lasers)
        if (auto* laser = l.get())
            laser->ThiefBodyController = engine::Ref<class ThiefBodyController>(thief);
}

// Only the thief's own body collider counts, not its limbs' volumes.
void LaserObstacleBehaviour::OnTriggerEnter(engine::Collider* other) {
    auto* thief = other ? other->GetComponent<ThiefBodyController>() : nullptr;
    // A thief already in a jump is ignored, so overlapping obstacles cannot start a second one.
    if (thief && !thief->IsJumped) thief->JumpAndActivateInput();
}

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
