/*
 * Turns the first contact between a beam and a limb checker into a single ThiefCaught call, with
 * the thief's IsCaught flag shared by all beams.
 */
#include "minigames/dodgethief/dodge_thief_laser_behaviour.h"

#include "engine/physics/collider.h"
#include "minigames/dodgethief/dodge_thief_body_laser_checker.h"
#include "minigames/dodgethief/thief_body_controller.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

ENGINE_REGISTER_COMPONENT(DodgeThiefLaserBehaviour);

void DodgeThiefLaserBehaviour::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->GetComponent<DodgeThiefBodyLaserChecker>()) return;
    auto* thief = ThiefBodyController.get();
    if (!thief || thief->IsCaught) return;
    // Set before the call, so that anything ThiefCaught sets off already sees the thief as caught.
    thief->IsCaught = true;
    thief->ThiefCaught();
}

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
