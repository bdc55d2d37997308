/*
 * Narrows the inherited drag handling to one step: passing the event data on to the OnDrag
 * listeners.
 */
#include "minigames/bathroomselfie/bathroom_selfie_input_manager.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(BathroomSelfieInputManager);

void BathroomSelfieInputManager::OnObjectDragged(const engine::PointerEventData& pointerEventData) {
    OnDrag.Raise(pointerEventData);
}

}  // namespace GameMechBehaviours::MiniGames
