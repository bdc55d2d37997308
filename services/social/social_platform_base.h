#pragma once
// What the production social platform and its development twin do alike: the four result
// events and their subscriptions, and the stored mark "SocialPlatformLoggedin" (1 signed in),
// which every pause sets to whether the player is signed in then.
#include "engine/core/event.h"
#include "services/social/i_social_platform_manager.h"

class SocialPlatformBase : public ISocialPlatformManager {
public:
    static constexpr const char* kLoggedinKey = "SocialPlatformLoggedin";

    engine::EventToken SubscribeAuthenticateCallback(AuthenticateHandler handler) override;
    void UnsubscribeAuthenticateCallback(engine::EventToken token) override;
    engine::EventToken SubscribeReportScoreCalback(ReportScoreHandler handler) override;
    void UnsubscribeReportScoreCalback(engine::EventToken token) override;
    engine::EventToken SubscribeReportProgressCallback(ReportProgressHandler handler) override;
    void UnsubscribeReportProgressCallback(engine::EventToken token) override;
    engine::EventToken SubscribeIncrementAchievementCallback(
        IncrementAchievementHandler handler) override;
    void UnsubscribeIncrementAchievementCallback(engine::EventToken token) override;

    bool IsLoggedin() const override;
    void SetIsLoggedin(bool loggedin) override;
    void OnApplicationPause(bool paused) override;

    engine::Event<bool> AuthenticateCallback;
    engine::Event<long, const std::string&, bool> ReportScoreCalback;
    engine::Event<const std::string&, double, bool> ReportProgressCallback;
    engine::Event<const std::string&, int, bool> IncrementAchievementCallback;
};
