#pragma once
// The remote-configuration manager. Its start-up fetch completing (success, failure or
// deadline alike) is what lets the boot scene hand over to the main scene.
//
// For now it fetches nothing: Initialize completes the start-up fetch, as failed, on the next
// frame.
#include <string>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

// What every fetch tells the service about this install.
struct AppAttributes {
    std::string CurrentConfigID;
    int DaysPassedFromLastLogin = 0;
    bool IsFirstSession = false;
    float TotalSpentHoursInGame = 0;
    int VXI = 0;
    int BuildNumber = 0;
    int TotalInterstitialShown = 0;
    int TotalRewardedShown = 0;
};

class RCManager : public engine::Script {
    ENGINE_COMPONENT(RCManager)
public:
    static engine::Event<bool> FetchingCompleted;

    void Initialize(const AppAttributes& attributes);
    // A fetch asked for during play (a new session after a long pause).
    void InGameFetch() {}
};
