#pragma once
// The swipe input: ShirtCleaning's finger input, except that a drag only raises OnDrag and
// leaves DeltaX alone (nothing here reads it).
#include "minigames/common/shirt_cleaning_input_manager.h"

namespace GameMechBehaviours::MiniGames {

class BathroomSelfieInputManager : public ShirtCleaningInputManager {
    ENGINE_COMPONENT(BathroomSelfieInputManager)
public:
    void OnObjectDragged(const engine::PointerEventData& pointerEventData) override;
};

}  // namespace GameMechBehaviours::MiniGames
