#pragma once
// The production social platform over the game-services client. The stored mark
// "SocialPlatformLoggedin" (1 signed in) carries a sign-in across runs: it is set by a
// successful sign-in and, at every pause, to whether the player is signed in then, so a
// sign-out is remembered only at the next pause. A set mark makes Initialize sign in silently.
// Reports made while signed out do nothing and raise nothing.
#include "engine/core/event.h"
#include "services/social/i_social_platform_manager.h"

class SocialPlatformManager final : public ISocialPlatformManager {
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
    void SignOut() override;
    void OnApplicationPause(bool paused) override;

    engine::Event<bool> AuthenticateCallback;
    engine::Event<long, const std::string&, bool> ReportScoreCalback;
    engine::Event<const std::string&, double, bool> ReportProgressCallback;
    engine::Event<const std::string&, int, bool> IncrementAchievementCallback;
};
