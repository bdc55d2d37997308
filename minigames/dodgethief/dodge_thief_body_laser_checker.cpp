#include "minigames/dodgethief/dodge_thief_body_laser_checker.h"

#include "engine/physics/collider.h"
#include "minigames/dodgethief/dodge_thief_body_part_behaviour.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

ENGINE_REGISTER_COMPONENT(DodgeThiefBodyLaserChecker);

void DodgeThiefBodyLaserChecker::Reflect(engine::Fields& f) {
    f.Field("BodyPartBehaviour", BodyPartBehaviour);
    f.Field("IsSafeArea", IsSafeArea);
    f.Field("IsOnDeathZone", IsOnDeathZone);
}

void DodgeThiefBodyLaserChecker::OnTriggerStay(engine::Collider* other) {
    if (!other || !other->CompareTag(kTargetTag)) return;
    if (IsSafeArea || IsOnDeathZone) return;
    // The flag first: the limb's handler reads it, and a limb with this checker alone would
    // otherwise never see itself safe.
    IsSafeArea = true;
    OnSafe.Raise();
}

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
