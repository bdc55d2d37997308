#include "core/game/base_chest_behaviour.h"

#include "engine/core/statics.h"

engine::Event<int, bool, bool> BaseChestBehaviour::ChestOpened;

ENGINE_STATIC_RESET([] { BaseChestBehaviour::ChestOpened.Clear(); });
