/*
 * Passes each reveal on to the box at the same position in the list, which then opens its emoji.
 */
#include "minigames/suspiciouspartner/ui_objects_handler.h"

#include "engine/core/log.h"
#include "minigames/suspiciouspartner/ui_box_behaviour.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(UIObjectsHandler);

void UIObjectsHandler::Reflect(engine::Fields& f) {
    f.Field("_uiBoxes", _uiBoxes);
}

void UIObjectsHandler::OneMoreObjectSeen(int index, StateOfSuspicion status) {
    // Bounds are checked before the element is read. With two boxes, index 2 is logged and
    // dropped, and the caller carries on.
    if (index < 0 || index >= static_cast<int>(_uiBoxes.size()) ||
        !_uiBoxes[static_cast<size_t>(index)].get()) {
        engine::Log::Error("UIObjectsHandler: no box for revealed piece {} ({} boxes)", index,
                           _uiBoxes.size());
        return;
    }
    _uiBoxes[static_cast<size_t>(index)]->OpenEmoji(status);
}

}  // namespace GameMechBehaviours::MiniGames
