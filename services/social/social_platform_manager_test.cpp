/*
 * Boots the game services in a test world and checks the social platform through its interface.
 * The tests step frames to let the platform's answers arrive, then compare three things: the calls
 * recorded for "game-services", the notifications raised and the stored mark. Settings().signIn
 * picks whether a sign-in succeeds or fails.
 */
#include "services/social/social_platform_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/prefs/player_prefs.h"
#include "sdk/gameservices/game_services.h"
#include "sdk/records/service_records.h"
#include "services/boot/bramblecast.h"
#include "services/testing/boot_fixture.h"

namespace {

using engine::PlayerPrefs;
using sdk::ServiceRecords;
using services::testing::BootFixture;

constexpr const char* kMark = "SocialPlatformLoggedin";

class SocialPlatformManagerTest : public BootFixture {
protected:
    // The ASSERT here ends only this helper, not the test that called it; the failure is still
    // recorded against that test.
    void Boot() {
        LoadBoot();
        world.StepFrame();
        ASSERT_TRUE(Bramblecast::Initialized());
    }
    static ISocialPlatformManager& Social() { return Bramblecast::SocialPlatformManager(); }
    static size_t Calls(const char* call) {
        return ServiceRecords::Calls("game-services", call).size();
    }
    // The answer arrives on a later frame, so the frames are stepped before the state is checked.
    void SignInNow() {
        Social().Authenticate();
        world.StepFrames(5);
        ASSERT_TRUE(Social().IsAuthenticated());
    }
};

TEST_F(SocialPlatformManagerTest, AFreshInstallDoesNotSignInAtStartUp) {
    Boot();
    world.StepFrames(10);
    EXPECT_EQ(Calls("SignIn"), 0u);
    EXPECT_FALSE(Social().IsAuthenticated());
    // Start-up only reads the mark, so the key must still be absent and not merely 0.
    EXPECT_FALSE(PlayerPrefs::HasKey(kMark));
    auto logging = ServiceRecords::Calls("game-services", "SetDebugLogging");
    ASSERT_EQ(logging.size(), 1u);
    EXPECT_EQ(logging[0]["args"]["enabled"], false);
    EXPECT_EQ(Calls("Activate"), 1u);
}

TEST_F(SocialPlatformManagerTest, ASetMarkSignsInSilentlyAtStartUp) {
    // Has to be set before Boot, since Initialize reads the mark during start-up.
    PlayerPrefs::SetInt(kMark, 1);
    Boot();
    EXPECT_GE(Calls("SignIn"), 1u);
    EXPECT_FALSE(Social().IsAuthenticated()) << "the platform answers on a later frame";
    world.StepFrames(5);
    EXPECT_TRUE(Social().IsAuthenticated());
}

TEST_F(SocialPlatformManagerTest, TheMarkFollowsASignInAndIsRewrittenAtEveryPauseOnly) {
    Boot();
    std::vector<bool> results;
    Social().SubscribeAuthenticateCallback([&](bool ok) { results.push_back(ok); });
    SignInNow();
    EXPECT_EQ(results, std::vector<bool>{true});
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt(kMark, -1), 1);

    Social().SignOut();
    EXPECT_EQ(PlayerPrefs::GetInt(kMark, -1), 1) << "a sign-out waits for the next pause";
    engine::Application::SetPaused(true);
    EXPECT_EQ(PlayerPrefs::GetInt(kMark, -1), 0);
    SignInNow();
    engine::Application::SetPaused(false);
    EXPECT_EQ(PlayerPrefs::GetInt(kMark, -1), 1) << "a resume writes nothing";
}

TEST_F(SocialPlatformManagerTest, AFailedSignInLeavesTheMarkAloneAndTellsTheSubscribers) {
    Boot();
    sdk::GameServices::Settings().signIn = "failure";
    std::vector<bool> results;
    // Starts as true so that the false expected below can only come from the callback having run.
    bool given = true;
    Social().SubscribeAuthenticateCallback([&](bool ok) { results.push_back(ok); });
    Social().Authenticate([&](bool ok) { given = ok; });
    world.StepFrames(5);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(given);
    EXPECT_FALSE(PlayerPrefs::HasKey(kMark));
}

TEST_F(SocialPlatformManagerTest, ReportsRaiseTheirNotificationOnlyWhenSignedIn) {
    Boot();
    int scores = 0, progress = 0, increments = 0;
    Social().SubscribeReportScoreCalback([&](long score, const std::string& board, bool sent) {
        ++scores;
        EXPECT_EQ(score, 1200);
        EXPECT_EQ(board, "board");
        EXPECT_TRUE(sent);
    });
    Social().SubscribeReportProgressCallback([&](const std::string&, double, bool) { ++progress; });
    Social().SubscribeIncrementAchievementCallback(
        [&](const std::string&, int, bool) { ++increments; });
    // Sends one report of each kind and steps frames for the answers. It runs twice, signed out
    // and then signed in, so final counts of 1 show that the first round raised nothing.
    auto reportAll = [&] {
        Social().ReportScore(1200, "board");
        Social().ReportProgress("ach", 50.0);
        Social().IncrementAchievement("inc", 2);
        world.StepFrames(3);
    };
    reportAll();
    EXPECT_EQ(scores + progress + increments, 0);
    EXPECT_EQ(Calls("ReportScore"), 0u) << "nothing reaches the platform signed out";

    SignInNow();
    reportAll();
    EXPECT_EQ(scores, 1);
    EXPECT_EQ(progress, 1);
    EXPECT_EQ(increments, 1);
}

TEST_F(SocialPlatformManagerTest, AScreenAskedForSignedOutOpensOnlyAfterASuccessfulSignIn) {
    struct Case {
        const char* signIn;
        size_t screens;
    };
    Boot();
    for (const Case c : {Case{"success", 1}, Case{"failure", 0}}) {
        SCOPED_TRACE(c.signIn);
        // Each case must start signed out; otherwise the sign-in left by the "success" case would
        // open the screens directly in the "failure" case.
        Social().SignOut();
        sdk::GameServices::Settings().signIn = c.signIn;
        // The call records add up over both cases, so each case is measured against the count at
        // its start.
        const size_t before = Calls("ShowLeaderboardUI") + Calls("ShowAchievementsUI");
        Social().ShowLeaderboards();
        Social().ShowAchievements();
        EXPECT_EQ(Calls("ShowLeaderboardUI") + Calls("ShowAchievementsUI"), before)
            << "a screen opened before the sign-in answered";
        world.StepFrames(5);
        // The two screens each open once per success, hence 2 * screens. In the "success" case
        // this is 1 - 0 + 1 = 2. In the "failure" case it is 1 - 2 + 1: the unsigned subtraction
        // wraps below zero and the addition wraps it back to 0.
        EXPECT_EQ(Calls("ShowLeaderboardUI") - before + Calls("ShowAchievementsUI"), 2 * c.screens);
    }
}

}  // namespace
