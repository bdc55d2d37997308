#pragma once
// The production social platform over the game-services client. The stored mark
// "SocialPlatformLoggedin" (1 signed in) carries a sign-in across runs: it is set by a
// successful sign-in and, at every pause, to whether the player is signed in then, so a
// sign-out is remembered only at the next pause. A set mark makes Initialize sign in silently.
// Reports made while signed out do nothing and raise nothing.
#include "services/social/social_platform_base.h"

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
    void SignOut() override;
};
