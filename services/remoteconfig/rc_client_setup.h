#pragma once
// What applying a remote configuration means: the ad layer's request gaps, replacement ad-unit
// ids, the interstitial show gap and the mediation switch, read from the configuration in use
// (the built-in defaults where a key is missing, or when none is in use), handed to the ad
// manager, which is then restarted. Every apply, the start-up one included, ends with that
// restart: it is what starts the ad layer.
#include <map>
#include <string>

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

// The configuration in use, as the text of each key it holds.
using RCConfiguration = std::map<std::string, std::string>;

class RCClientSetup {
public:
    struct UserAttributes {};

    RCClientSetup() = default;
    RCClientSetup(std::string currentConfigId, int daysPassedFromLastLogin, bool isFirstSession,
                  float totalSpentHoursInGame, int vxi, int buildNumber, int totalInterstitialShown,
                  int totalRewardedShown);

    // `inUse` null: no configuration in use, every key reads its default.
    void ApplyConfiguration(bool isStartupApply, const RCConfiguration* inUse = nullptr);

    UserAttributes GetUserAttributes() const { return {}; }
    UserAttributes userAttributes() const { return {}; }
    void ApplySettingsOnApplicationStart() {}
    void ApplySettingsOnApplicationResumed() {}

    AppAttributes appAttributes;
};
