#pragma once
// The remote-configuration manager. Its start-up fetch completing (success, failure or
// deadline alike) is what lets the boot scene hand over to the main scene.
//
// For now it fetches nothing: Initialize makes the start-up apply with no configuration in use
// (the built-in defaults, which starts the ad layer), then completes the start-up fetch, as
// failed, on the next frame.
#include <string>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "services/remoteconfig/rc_client_setup.h"

class RCManager : public engine::Script {
    ENGINE_COMPONENT(RCManager)
public:
    static engine::Event<bool> FetchingCompleted;

    void Initialize(const AppAttributes& attributes);
    // A fetch asked for during play (a new session after a long pause).
    void InGameFetch() {}

    RCClientSetup _clientSetup;
};
