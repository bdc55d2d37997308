#pragma once
// Ad goals: every ad show request that found its ad ready earns points, and the points passing
// each goal threshold send that goal's attribution event once per install. The counts, the
// points and the index of the next goal are stored preferences, read and written at every use;
// the index moves past a goal as it is sent. Numbers and tokens come from the root's
// BC_AppTrackingConfig record, read when the class is first used.
//
// Also the guarded send of an attribution event by token, which remote configuration uses.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/attribution/bc_app_tracking_config.h"

enum class AppTrackingAdGoalEventType { AD_Goal_1 = 0, AD_Goal_2 = 1, AD_Goal_3 = 2 };

class BC_AppTrackingAnalyticUtility {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    static constexpr const char* kIntCountKey = "BC_AD_INT_COUNT";
    static constexpr const char* kRewCountKey = "BC_AD_REW_COUNT";
    static constexpr const char* kGoalIndexKey = "AppTrackingAdGoalIndex";
    static constexpr const char* kGoalPointsKey = "AppTrackingAdGoalPoints";

    static void SetInterstitialAdCount();
    static void SetRewardedAdCount();
    static void CheckAndSendAppTrackingAdGoalEvent();
    static void AdGoalEvent(int goalIndex);

    static int GetAppTrackingAdGoalIndex();
    static int GetAppTrackingAdGoalPoints();
    static void AddAppTrackingAdGoalIndex();
    static void AddAppTrackingAdGoalPoints(int points);

    static int BC_AD_INT_COUNT();
    static void SetBC_AD_INT_COUNT(int value);
    static int BC_AD_REW_COUNT();
    static void SetBC_AD_REW_COUNT(int value);

    static void SendAppTrackingAnalyticEvent(const std::string& eventToken,
                                             bool withGameProgressTracing,
                                             const std::optional<Pairs>& parameters = std::nullopt);
    static void IntAttEvent() {}

    // The record in use and the goal tokens taken from it.
    static const BC_AppTrackingConfig& Config();
    static const std::string& GoalToken(AppTrackingAdGoalEventType goal);
    // Takes another record in place of the root's (tests, a record authored elsewhere).
    static void UseConfig(const BC_AppTrackingConfig& config);
};
