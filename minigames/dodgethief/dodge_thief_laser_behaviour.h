#pragma once
// One laser beam: the first limb volume of the thief to touch it gets the thief caught.
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

class ThiefBodyController;

class DodgeThiefLaserBehaviour : public engine::Script {
    ENGINE_COMPONENT(DodgeThiefLaserBehaviour)
public:
    engine::Ref<class ThiefBodyController> ThiefBodyController;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
