#pragma once
// The remote-configuration manager. Its start-up fetch completing (success, failure or
// deadline alike) is what lets the boot scene hand over to the main scene.
#include "engine/core/component.h"
#include "engine/core/event.h"

class RCManager : public engine::Script {
public:
    static engine::Event<bool> FetchingCompleted;
};
