#pragma once
// A checker volume on one of the lover's limbs: resting in the closet zone of its own body part
// it turns safe, leaving that zone it turns unsafe. Zones of other body parts mean nothing to it.
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "minigames/fitinthecloset/body_part.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

class FitInTheCloset_SafetyChecker : public engine::Script {
    ENGINE_COMPONENT(FitInTheCloset_SafetyChecker)
public:
    FitInTheCloset_Scripts::BodyPart BodyPart = FitInTheCloset_Scripts::BodyPart::Head;
    bool IsSafeArea = false;
    bool IsOnDeathZone = false;
    engine::Event<> OnSafe;
    engine::Event<> OnUnsafe;

    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void Reflect(engine::Fields& f) override;

private:
    bool IsOwnZone(engine::Collider* other) const;
};

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
