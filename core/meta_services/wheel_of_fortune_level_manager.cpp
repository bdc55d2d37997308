/*
 * Registers a wheel set as a component and binds its two wheels and three buttons to field names,
 * so that authored data can fill the references WheelOfFortuneManager wires and drives.
 */
#include "core/meta_services/wheel_of_fortune_level_manager.h"

#include "core/meta_services/rewarded_wheel.h"
#include "core/meta_services/soft_wheel.h"
#include "core/meta_services/wheel_3d_button.h"

namespace GameMechBehaviours::MicroGames {

ENGINE_REGISTER_COMPONENT(WheelOfFortuneLevelManager);

void WheelOfFortuneLevelManager::Reflect(engine::Fields& f) {
    f.Field("SoftWheel", SoftWheel);
    f.Field("RewardedWheel", RewardedWheel);
    f.Field("TurnButton", TurnButton);
    f.Field("NoThanksButton", NoThanksButton);
    f.Field("RewardedButton", RewardedButton);
}

}  // namespace GameMechBehaviours::MicroGames
