#pragma once
// The zone of the ex's picture: a hit here scores.
#include "minigames/dartmyex/dart_board_trigger_handler.h"

namespace GameMechBehaviours::MiniGames {

class PictureTriggerHandler : public DartBoardTriggerHandler {
    ENGINE_COMPONENT(PictureTriggerHandler)
};

}  // namespace GameMechBehaviours::MiniGames
