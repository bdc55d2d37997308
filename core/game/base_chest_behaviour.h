#pragma once
// The chest room's chests. Saved progress books what ChestOpened pays, so the event lives with
// the game core; the chests themselves are the meta game's.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

class BaseChestBehaviour : public engine::Script {
public:
    // (amount, rewarded chest, primary money)
    static engine::Event<int, bool, bool> ChestOpened;
};
