/*
 * Checks the scripted platform through its public calls: when a sign-in takes effect, what a
 * report's answer carries, and how a bad setting is reported. Each test builds its own world and
 * steps it frame by frame where a delayed answer is due.
 */
#include "sdk/gameservices/game_services.h"

#include <gtest/gtest.h>

#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "sdk/core/service_settings.h"
#include "sdk/records/service_records.h"

namespace {

using sdk::GameServices;

TEST(GameServicesTest, TheLocalUserIsSignedInFromTheFrameTheSignInAnswers) {
    engine::testing::TestWorld world;
    sdk::ServiceSettings::Load(
        {{"gameservices", {{"signInDelay", {{"frames", 2}}}, {"userName", "Ann"}}}}, "test");
    int answers = 0;
    GameServices::SignIn([&](bool ok) {
        ++answers;
        EXPECT_TRUE(ok);
        // Checked inside the callback to pin the order: the user must be signed in before the
        // answer is handed on.
        EXPECT_TRUE(GameServices::GetLocalUser().authenticated);
    });
    // With a delay of two frames, the first step must leave the count at 0 and the second must
    // bring it to 1.
    world.StepFrame();
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(GameServices::GetLocalUser().authenticated);
    world.StepFrame();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(GameServices::GetLocalUser().userName, "Ann");
    GameServices::SignOut();
    EXPECT_FALSE(GameServices::GetLocalUser().authenticated);
    EXPECT_EQ(GameServices::GetLocalUser().userName, "");
}

TEST(GameServicesTest, AnswersCarryWhetherTheReportWasSent) {
    engine::testing::TestWorld world;
    // Must come before the report, which takes its copy of this setting when it is called.
    GameServices::Settings().sent = false;
    // Starts as the opposite of the expected answer, so the test fails if the callback does not
    // run.
    bool sent = true;
    GameServices::ReportScore(7, "b", [&](bool s) { sent = s; });
    world.StepFrame();
    EXPECT_FALSE(sent);
    auto answers = sdk::ServiceRecords::Calls("game-services", "ReportScoreAnswer");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["args"]["sent"], false);
}

TEST(GameServicesTest, AnUnknownSignInOutcomeIsReportedAsBadSettings) {
    engine::testing::TestWorld world;
    engine::testing::ExpectError expected("signIn");
    EXPECT_EQ(sdk::ServiceSettings::Load({{"gameservices", {{"signIn", "maybe"}}}}, "test").size(),
              1u);
}

}  // namespace
