#pragma once
// The ad-goal settings record: the attribution tokens of the three goals and of the
// remote-configuration event, the points an interstitial and a rewarded show request are worth,
// and the ascending point thresholds of the goals, one per goal token.
#include <string>
#include <vector>

#include "engine/content/reflect.h"

class BC_AppTrackingConfig {
public:
    static constexpr const char* kSettingsName = "BC_AppTrackingConfig";

    std::string AdGoal1ID;
    std::string AdGoal2ID;
    std::string AdGoal3ID;
    std::string RemoteConfigToken;
    int InterstitialPoint = 10;
    int RewardedPoint = 25;
    std::vector<int> GoalThresholdArray{250, 400, 600};

    void Reflect(engine::Fields& f) {
        f.Field("AdGoal1ID", AdGoal1ID);
        f.Field("AdGoal2ID", AdGoal2ID);
        f.Field("AdGoal3ID", AdGoal3ID);
        f.Field("RemoteConfigToken", RemoteConfigToken);
        f.Field("InterstitialPoint", InterstitialPoint);
        f.Field("RewardedPoint", RewardedPoint);
        f.Field("GoalThresholdArray", GoalThresholdArray);
        if (f.reading() && GoalThresholdArray.size() > 3)
            f.FieldError("GoalThresholdArray", "at most three thresholds, one per goal token");
    }
};
