/*
 * Registers the tap component; its behaviour sits inline in the header.
 */
#include "minigames/moneyslap/money_slap_input_field.h"

namespace GameMechBehaviours::MiniGames::MoneySlap {

ENGINE_REGISTER_COMPONENT(InputField);

}  // namespace GameMechBehaviours::MiniGames::MoneySlap
