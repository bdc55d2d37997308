/*
 * Registers the component and exposes its one content setting, which InitOnActivate later copies
 * into the base's MultiTouchSupport.
 */
#include "minigames/sugardaddyexperience/money_gun_input_manager.h"

#include "engine/content/reflect.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(MoneyGunInputManager);

void MoneyGunInputManager::Reflect(engine::Fields& f) {
    f.Field("_multiTouchSupport", _multiTouchSupport);
}

}  // namespace GameMechBehaviours::MiniGames
