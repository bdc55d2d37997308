/*
 * Checks the step events by feeding totals to FirebaseUserAnalytics and comparing the recorded
 * event names and the stored "LastSentEstLTV" text. Most cases run on a fixture with a recording
 * analytics service, while the last one starts the hub without it and looks at the Firebase record
 * lines. Since the last step is cached at its first read, a case that needs a starting step has to
 * store it before calling the class.
 */
#include "services/analytics/firebase_user_analytics.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/prefs/player_prefs.h"
#include "engine/testing/comma_decimal_locale.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "sdk/records/service_records.h"
#include "services/analytics/i_analytic_manager.h"
#include "services/boot/bramblecast.h"
#include "services/testing/recording_services.h"

namespace {

using engine::PlayerPrefs;
using engine::testing::ExpectError;
using services::testing::RecordingServices;

class FirebaseUserAnalyticsTest : public ::testing::Test {
protected:
    // Declared first, so the world is built before the recording services and destroyed after
    // them.
    engine::testing::TestWorld tw;
    RecordingServices services;

    std::vector<std::string> Sent() { return services.analytics().Names(); }
    // The step a previous run stored; read when the class is first used.
    static void StartFrom(const char* lastSent) {
        // Has no effect once LastSentEstLTV has been read in a test, because later reads use the
        // cached value.
        PlayerPrefs::SetString("LastSentEstLTV", lastSent);
    }
};

TEST_F(FirebaseUserAnalyticsTest, TotalsSnapDownToTheStepGrid) {
    // Covers both effects of rounding first: 0.0499 and 0.5999 rise to the next step, while 0.057
    // falls to 0.056 and 0.1014 to 0.100.
    const struct {
        double total, snapped;
    } cases[] = {
        {0.0499, 0.050}, {0.0505, 0.050}, {0.1014, 0.100}, {0.6049, 0.600},
        {0.6199, 0.620}, {0.0, 0.0},      {0.057, 0.056},  {0.1049, 0.105},
        {0.1041, 0.100}, {0.5999, 0.600}, {1.2345, 1.23},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(FirebaseUserAnalytics::ProcessDouble(c.total), c.snapped) << c.total;
    // The last three values lie on the bounds, where the coarser step size must already apply.
    EXPECT_EQ(FirebaseUserAnalytics::IncreaseAmount(-0.001), 0.001);
    EXPECT_EQ(FirebaseUserAnalytics::IncreaseAmount(0.05), 0.002);
    EXPECT_EQ(FirebaseUserAnalytics::IncreaseAmount(0.1), 0.005);
    EXPECT_EQ(FirebaseUserAnalytics::IncreaseAmount(0.6), 0.01);
}

TEST_F(FirebaseUserAnalyticsTest, AJumpSendsEveryStepPassedInOrderToFirebaseOnly) {
    // From 0.048 the walk takes two steps of 0.001 to reach 0.050, then three of 0.002; the total
    // 0.057 snaps to 0.056, which ends it.
    StartFrom("0.048");
    FirebaseUserAnalytics::SendEstLTVUpdatedEvents(0.057);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"BC_conv_est_0f049", "BC_conv_est_0f050",
                                                "BC_conv_est_0f052", "BC_conv_est_0f054",
                                                "BC_conv_est_0f056"}));
    for (const auto& e : services.analytics().events()) {
        EXPECT_FALSE(e.parameters.has_value());
        EXPECT_EQ(e.platforms, std::vector<AnalyticPlatform>{AnalyticPlatform::Firebase});
    }
    EXPECT_EQ(PlayerPrefs::GetString("LastSentEstLTV"), "0.056");
    EXPECT_DOUBLE_EQ(FirebaseUserAnalytics::LastSentEstLTV(), 0.056);

    // The same total again, or a smaller one, sends nothing more.
    FirebaseUserAnalytics::SendEstLTVUpdatedEvents(0.057);
    // The next step would be 0.058, above both targets, so the loop does not start. The position
    // never moves back for a smaller total.
    FirebaseUserAnalytics::SendEstLTVUpdatedEvents(0.01);
    EXPECT_EQ(Sent().size(), 5u);
}

TEST_F(FirebaseUserAnalyticsTest, StepNamesAcrossTheGridsBounds) {
    StartFrom("0.595");
    FirebaseUserAnalytics::SendEstLTVUpdatedEvents(1.2);
    auto names = Sent();
    // Stops the test here if there are too few names, since the lines below index into the list.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "BC_conv_est_0f600");
    EXPECT_EQ(names[1], "BC_conv_est_0f610");
    EXPECT_EQ(names.back(), "BC_conv_est_1f200");
    // One step of 0.005 from 0.595 to 0.600, then 60 hundredths up to 1.200: 61 in all, below the
    // cap of 100.
    EXPECT_EQ(names.size(), 61u);
}

TEST_F(FirebaseUserAnalyticsTest, FirstRunStartsBelowZeroAndTheStoredStepIsReadBack) {
    EXPECT_DOUBLE_EQ(FirebaseUserAnalytics::LastSentEstLTV(), -0.001);
    // Zero is a step of its own: the walk starts at -0.001, so a total of 0 sends 0.000 once.
    FirebaseUserAnalytics::SendEstLTVUpdatedEvents(0);
    EXPECT_EQ(Sent(), std::vector<std::string>{"BC_conv_est_0f000"});
    EXPECT_EQ(PlayerPrefs::GetString("LastSentEstLTV"), "0.000");
}

TEST_F(FirebaseUserAnalyticsTest, TheStoredStepIsReadRoundedToThreeDecimals) {
    // 0.0521 lies off the grid; rounded to 0.052, its next step is 0.054, which the total just
    // reaches.
    StartFrom("0.0521");
    EXPECT_DOUBLE_EQ(FirebaseUserAnalytics::LastSentEstLTV(), 0.052);
    FirebaseUserAnalytics::SendEstLTVUpdatedEvents(0.054);
    EXPECT_EQ(Sent(), std::vector<std::string>{"BC_conv_est_0f054"});
}

TEST_F(FirebaseUserAnalyticsTest, AHugeTotalSendsAHundredStepsPerCallAndLosesNone) {
    FirebaseUserAnalytics::SendEstLTVUpdatedEvents(1e9);
    auto names = Sent();
    // 51 steps from 0.000 to 0.050, 25 more to 0.100 and 24 of 0.005 to 0.220 make the hundred.
    ASSERT_EQ(names.size(), 100u);
    EXPECT_EQ(names.front(), "BC_conv_est_0f000");
    EXPECT_EQ(names.back(), "BC_conv_est_0f220");
    EXPECT_EQ(PlayerPrefs::GetString("LastSentEstLTV"), "0.220");
    FirebaseUserAnalytics::SendEstLTVUpdatedEvents(1e9);
    names = Sent();
    ASSERT_EQ(names.size(), 200u);
    // Index 100 is the first step of the second call, one grid step after 0.220, so nothing was
    // skipped or repeated between the calls.
    EXPECT_EQ(names[100], "BC_conv_est_0f225");
}

TEST_F(FirebaseUserAnalyticsTest, ATotalThatIsNoAmountSendsNothing) {
    const double bad[] = {-0.5, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()};
    for (double total : bad) {
        // Made anew for each total, so each refusal has to log its own error.
        ExpectError refused("is not a finite, non-negative total");
        FirebaseUserAnalytics::SendEstLTVUpdatedEvents(total);
    }
    EXPECT_TRUE(Sent().empty());
    // The refusal comes before the walk, so no position is stored either.
    EXPECT_FALSE(PlayerPrefs::HasKey("LastSentEstLTV"));
}

TEST_F(FirebaseUserAnalyticsTest, AnUnreadableStoredStepStartsTheStepsAgain) {
    PlayerPrefs::SetString("LastSentEstLTV", "0,052");
    // Has to stand before the first read, which is where the error is logged. The comma makes the
    // text unreadable.
    ExpectError unreadable("stored LastSentEstLTV \"0,052\" is not a number");
    EXPECT_DOUBLE_EQ(FirebaseUserAnalytics::LastSentEstLTV(), -0.001);
}

TEST_F(FirebaseUserAnalyticsTest, StepNamesAndStoredTextsIgnoreACommaDecimalLocale) {
    engine::testing::CommaDecimalLocale comma;
    // Without such a locale on the machine the test would prove nothing, so it is skipped with the
    // reason.
    if (!comma.active()) GTEST_SKIP() << comma.reason();
    StartFrom("0.048");
    FirebaseUserAnalytics::SendEstLTVUpdatedEvents(0.057);
    EXPECT_EQ(Sent().back(), "BC_conv_est_0f056");
    EXPECT_EQ(PlayerPrefs::GetString("LastSentEstLTV"), "0.056");
}

TEST(FirebaseUserAnalyticsStartUp, FirstRunHubStartUpSendsNothingAndStoresZero) {
    engine::testing::TestWorld tw;
    Bramblecast::AnalyticManager().Initialize();
    // The zero step counts as done although its event reached no record line: the position is
    // stored whether or not the hub passes the event on.
    EXPECT_EQ(PlayerPrefs::GetString("LastSentEstLTV"), "0.000");
    for (const auto& line : sdk::ServiceRecords::Lines("firebase"))
        EXPECT_EQ(line.dump().find("BC_conv_est_"), std::string::npos) << line.dump();
}

}  // namespace
