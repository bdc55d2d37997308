#pragma once
// An empty scene component that scenes still carry; nothing reads it.
#include "engine/content/registry.h"
#include "engine/core/component.h"

class LevelManagerLevelList : public engine::Script {
    ENGINE_COMPONENT(LevelManagerLevelList)
};
