/*
 * Fires an event's scene bindings before its code listeners.
 */
#include "minigames/common/scene_event.h"

namespace GameMechBehaviours::MiniGames {

void SceneEvent::Invoke() const {
    engine::InvokeAll(bindings);
    Raise();
}

}  // namespace GameMechBehaviours::MiniGames
