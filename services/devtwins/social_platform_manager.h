#pragma once
// The social platform's twin: the same stored mark "SocialPlatformLoggedin", but no platform.
// A sign-in completes at once with success and signs in the device's default local user
// (class-wide, as the device has one); reports made while signed in answer at once as sent,
// the two screens only sign in, and a sign-out does nothing.
#include "services/social/social_platform_base.h"

namespace Development {

class SocialPlatformManager final : public SocialPlatformBase {
public:
    void Initialize(bool logEnabled) override;
    void Authenticate(AuthenticateHandler callback = nullptr) override;
    bool IsAuthenticated() const override;
    void ReportScore(long score, const std::string& boardID) override;
    void ReportProgress(const std::string& achievementID, double progress) override;
    void IncrementAchievement(const std::string& achievementID, int steps) override;
    void ShowLeaderboards() override;
    void ShowAchievements() override;
    void SignOut() override {}
};

}  // namespace Development
