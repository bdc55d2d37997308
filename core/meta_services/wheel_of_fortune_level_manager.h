#pragma once
// One wheel set: the free wheel, the rewarded wheel and their three buttons.
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace GameMechBehaviours::MicroGames {

class SoftWheel;
class RewardedWheel;
class Wheel3DButton;

class WheelOfFortuneLevelManager : public engine::Script {
    ENGINE_COMPONENT(WheelOfFortuneLevelManager)
public:
    engine::Ref<MicroGames::SoftWheel> SoftWheel;
    engine::Ref<MicroGames::RewardedWheel> RewardedWheel;
    engine::Ref<Wheel3DButton> TurnButton;
    engine::Ref<Wheel3DButton> NoThanksButton;
    engine::Ref<Wheel3DButton> RewardedButton;

    void Reflect(engine::Fields& f) override;
};

}  // namespace GameMechBehaviours::MicroGames
