#pragma once
// A checker volume on one of the thief's limbs. Resting in a safe gap (a collider tagged
// "Target") it marks itself safe and tells its limb, once per entry; a warning volume clears that
// (DodgeThiefLaserContactChecker), and while it sits in one it cannot turn safe.
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

class DodgeThiefBodyPartBehaviour;

class DodgeThiefBodyLaserChecker : public engine::Script {
    ENGINE_COMPONENT(DodgeThiefBodyLaserChecker)
public:
    static constexpr const char* kTargetTag = "Target";

    engine::Ref<DodgeThiefBodyPartBehaviour> BodyPartBehaviour;
    bool IsSafeArea = false;
    bool IsOnDeathZone = false;
    engine::Event<> OnSafe;

    void OnTriggerStay(engine::Collider* other) override;
    void Reflect(engine::Fields& f) override;
};

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
