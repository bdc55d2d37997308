/*
 * Registers the touch surface component with the engine; its handlers are inline in the header.
 */
#include "minigames/hospitalescape/hospital_escape_input_manager.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(HospitalEscapeInputManager);

}  // namespace GameMechBehaviours::MiniGames
