/*
 * Turns trigger contacts with zones into two flags and two events. The flags swap together on each
 * accepted contact, so OnSafe comes once per entry although the stay callback repeats.
 */
#include "minigames/fitinthecloset/fit_in_the_closet_safety_checker.h"

#include "engine/physics/collider.h"
#include "minigames/fitinthecloset/fit_in_the_closet_fittable_part.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

ENGINE_REGISTER_COMPONENT(FitInTheCloset_SafetyChecker);

void FitInTheCloset_SafetyChecker::Reflect(engine::Fields& f) {
    f.Field("BodyPart", BodyPart);
}

bool FitInTheCloset_SafetyChecker::IsOwnZone(engine::Collider* other) const {
    auto* zone = other ? other->GetComponent<FitInTheCloset_FittablePart>() : nullptr;
    return zone && zone->BodyPart == BodyPart;
}

void FitInTheCloset_SafetyChecker::OnTriggerStay(engine::Collider* other) {
    // IsOnDeathZone starts false, so a stay counts only after that flag has been set, by the
    // limb's setup or by an earlier exit.
    if (!IsOwnZone(other) || IsSafeArea || !IsOnDeathZone) return;
    IsSafeArea = true;
    IsOnDeathZone = false;
    OnSafe.Raise();
}

void FitInTheCloset_SafetyChecker::OnTriggerExit(engine::Collider* other) {
    if (!IsOwnZone(other)) return;
    IsSafeArea = false;
    IsOnDeathZone = true;
    OnUnsafe.Raise();
}

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
