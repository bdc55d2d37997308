/*
 * Marks a checker as inside the warning volume on every stay and lifts that mark on exit, which is
 * what allows the checker to react to a gap again.
 */
#include "minigames/dodgethief/dodge_thief_laser_contact_checker.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "minigames/dodgethief/dodge_thief_body_laser_checker.h"
#include "minigames/dodgethief/dodge_thief_body_part_behaviour.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

ENGINE_REGISTER_COMPONENT(DodgeThiefLaserContactChecker);

void DodgeThiefLaserContactChecker::OnTriggerStay(engine::Collider* other) {
    auto* checker = other ? other->GetComponent<DodgeThiefBodyLaserChecker>() : nullptr;
    if (!checker) return;
    auto* limb = checker->BodyPartBehaviour.get();
    // A hidden or still growing limb is left alone, so it cannot pick up a warning before the
    // player can drag it.
    if (!limb || !limb->Enabled) return;
    checker->IsOnDeathZone = true;
    checker->IsSafeArea = false;
    limb->ChangeMaterial(false);
}

void DodgeThiefLaserContactChecker::OnTriggerExit(engine::Collider* other) {
    // Lifts only the zone mark. The limb keeps its warning look until a checker reaches a gap or
    // the limb is hidden.
    if (auto* checker = other ? other->GetComponent<DodgeThiefBodyLaserChecker>() : nullptr)
        checker->IsOnDeathZone = false;
}

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
