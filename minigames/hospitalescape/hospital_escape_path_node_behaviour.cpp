/*
 * Registers the path node component, a marker without logic.
 */
#include "minigames/hospitalescape/hospital_escape_path_node_behaviour.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(HospitalEscapePathNodeBehaviour);

}  // namespace GameMechBehaviours::MiniGames
