#pragma once
// The services' view of the game's progress, read by name through the game type registry: the
// running level's index and code, and the level index at the last ad opportunity.
#include <string>

#include "services/analytics/analytic_parameters.h"

class InGameAnalyticsProvider {
public:
    static constexpr const char* kSessionTypeName = "Managers.LevelManager+SessionData";
    static constexpr const char* kNoClicksYet = "[NO_CLICKS_YET]";

    // The session's level index, when a level session exists.
    static bool TryGetCurrentLevelIndex(int& levelIndex);
    // The session's level code name ("Ba"), when a level session exists.
    static bool TryGetCurrentLevelTag(std::string& levelTag);
    // Remembers the current level index as the one of the last ad opportunity.
    static void UpdateLastLevelIndex();
    static AnalyticParameters GetGameProgressTracingParameters();

    // The control the player last touched, as the touch tracking caches it.
    static void SetManuallyTrackedName(const std::string& name);
};
