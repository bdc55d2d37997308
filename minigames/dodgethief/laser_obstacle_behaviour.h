#pragma once
// The volume in front of one laser obstacle: the thief entering it jumps and the limbs come out.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

class DodgeThiefLaserBehaviour;
class ThiefBodyController;

class LaserObstacleBehaviour : public engine::Script {
    ENGINE_COMPONENT(LaserObstacleBehaviour)
public:
    std::vector<engine::Ref<DodgeThiefLaserBehaviour>> _lasers;

    void Initialize(ThiefBodyController* thief);

    void OnTriggerEnter(engine::Collider* other) override;
    void Reflect(engine::Fields& f) override;
};

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
