#pragma once
// TattooErase's finger input: the shared tool-drag input under the game's own name.
#include "minigames/common/shirt_cleaning_input_manager.h"

namespace GameMechBehaviours::MiniGames::TattooErase {

class InputManager : public ShirtCleaningInputManager {
    ENGINE_COMPONENT_NAMED(InputManager, "TattooErase.InputManager")
};

}  // namespace GameMechBehaviours::MiniGames::TattooErase
