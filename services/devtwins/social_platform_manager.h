#pragma once
// The social platform's twin: the same stored mark "SocialPlatformLoggedin", but no platform.
// A sign-in completes at once with success and signs in the device's default local user
// (class-wide, as the device has one); reports made while signed in answer at once as sent,
// the two screens only sign in, and a sign-out does nothing.
#include "engine/core/event.h"
#include "services/social/i_social_platform_manager.h"

namespace Development {

class SocialPlatformManager final : public ISocialPlatformManager {
public:
    engine::EventToken SubscribeAuthenticateCallback(AuthenticateHandler handler) override;
    void UnsubscribeAuthenticateCallback(engine::EventToken token) override;
    engine::EventToken SubscribeReportScoreCalback(ReportScoreHandler handler) override;
    void UnsubscribeReportScoreCalback(engine::EventToken token) override;
    engine::EventToken SubscribeReportProgressCallback(ReportProgressHandler handler) override;
    void UnsubscribeReportProgressCallback(engine::EventToken token) override;
    engine::EventToken SubscribeIncrementAchievementCallback(
        IncrementAchievementHandler handler) override;
    void UnsubscribeIncrementAchievementCallback(engine::EventToken token) override;

    void Initialize(bool logEnabled) override;
    void Authenticate(AuthenticateHandler callback = nullptr) override;
    bool IsAuthenticated() const override;
    bool IsLoggedin() const override;
    void SetIsLoggedin(bool loggedin) override;
    void ReportScore(long score, const std::string& boardID) override;
    void ReportProgress(const std::string& achievementID, double progress) override;
    void IncrementAchievement(const std::string& achievementID, int steps) override;
    void ShowLeaderboards() override;
    void ShowAchievements() override;
    void SignOut() override {}
    void OnApplicationPause(bool paused) override;

    engine::Event<bool> AuthenticateCallback;
    engine::Event<long, const std::string&, bool> ReportScoreCalback;
    engine::Event<const std::string&, double, bool> ReportProgressCallback;
    engine::Event<const std::string&, int, bool> IncrementAchievementCallback;
};

}  // namespace Development
