/*
 * Checks how ad requests turn into points, and points into goal events, by reading back the stored
 * counters and the recorded attribution calls. A test puts points and a goal index in PlayerPrefs,
 * makes a request or runs the goal check, then compares the tokens sent, in order, with the
 * counters left behind. The utility is static, so the world, the attribution start and the
 * settings have to be in place before the first request. One test also sends events directly, to
 * check which parameters go with a token.
 */
#include "services/attribution/bc_app_tracking_analytic_utility.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "sdk/attribution/attribution.h"
#include "sdk/records/service_records.h"
#include "services/ads/bc_ad_utility.h"
#include "services/attribution/app_tracking_manager.h"
#include "services/boot/bramblecast.h"
#include "services/testing/recording_services.h"

namespace {

using Utility = BC_AppTrackingAnalyticUtility;
using services::testing::RecordingServices;

// Reads the whole record of the current world in sending order, so a comparison with it catches a
// missing, an extra and a misplaced event alike. An empty token shows up as an empty string, not
// as a gap.
std::vector<std::string> SentTokens() {
    std::vector<std::string> out;
    for (auto& line : sdk::ServiceRecords::Calls("attribution", "Event"))
        out.push_back(line["args"]["token"].get<std::string>());
    return out;
}

class AdGoalsTest : public ::testing::Test {
protected:
    engine::testing::TestWorld world;
    RecordingServices services;

    void SetUp() override {
        sdk::Attribution::Start({});
        config.AdGoal1ID = "g1";
        config.AdGoal2ID = "g2";
        config.AdGoal3ID = "g3";
        Utility::UseConfig(config);
    }
    // Places the counters just below or past a threshold without making requests, which would
    // themselves add points and send goals.
    static void Store(int points, int index) {
        engine::PlayerPrefs::SetInt(Utility::kGoalPointsKey, points);
        engine::PlayerPrefs::SetInt(Utility::kGoalIndexKey, index);
    }

    BC_AppTrackingConfig config;
};

TEST(AdGoalsTableTest, PointsPassingThresholdsSendEachGoalOnceInOrder) {
    struct Case {
        const char* name;
        // Set per row so that one request can jump over several thresholds; the default of 25
        // could not.
        int rewardedPoint;
        int points, index;
        std::function<void()> request;
        std::vector<std::string> sent;
        int pointsAfter, indexAfter;
    };
    // Reaching a threshold exactly is enough: 240 + 10 = 250 sends g1. With 400 points from index
    // 0, both 250 and 400 are met and 600 is not, so g1 and g2 go out and the index stops at 2. At
    // index 3 points still add up, 900 + 25 = 925, but nothing is left to send.
    const Case cases[] = {
        {"an interstitial reaches the first",
         25,
         240,
         0,
         Utility::SetInterstitialAdCount,
         {"g1"},
         250,
         1},
        {"a rewarded ad reaches the last", 25, 590, 2, Utility::SetRewardedAdCount, {"g3"}, 615, 3},
        {"one request passes two", 400, 0, 0, Utility::SetRewardedAdCount, {"g1", "g2"}, 400, 2},
        {"short of the next", 25, 300, 1, Utility::SetInterstitialAdCount, {}, 310, 1},
        {"all goals sent", 25, 900, 3, Utility::SetRewardedAdCount, {}, 925, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per row keeps the events and counters of one case out of the next, which
        // SentTokens would otherwise count.
        engine::testing::TestWorld world;
        sdk::Attribution::Start({});
        BC_AppTrackingConfig authored;
        authored.AdGoal1ID = "g1";
        authored.AdGoal2ID = "g2";
        authored.AdGoal3ID = "g3";
        authored.RewardedPoint = c.rewardedPoint;
        Utility::UseConfig(authored);
        engine::PlayerPrefs::SetInt(Utility::kGoalPointsKey, c.points);
        engine::PlayerPrefs::SetInt(Utility::kGoalIndexKey, c.index);
        c.request();
        EXPECT_EQ(SentTokens(), c.sent);
        EXPECT_EQ(Utility::GetAppTrackingAdGoalPoints(), c.pointsAfter);
        EXPECT_EQ(Utility::GetAppTrackingAdGoalIndex(), c.indexAfter);
    }
}

TEST_F(AdGoalsTest, AGoalSentIsNotSentAgainAndCountsAreKept) {
    // The first rewarded request makes 615, passes 600 and moves the index to 3. The next two
    // requests raise the points to 640 and 650, still above 600, so it is the index that stops g3
    // from going out again.
    Store(590, 2);
    Utility::SetRewardedAdCount();
    Utility::SetRewardedAdCount();
    Utility::SetInterstitialAdCount();
    EXPECT_EQ(SentTokens(), std::vector<std::string>{"g3"});
    EXPECT_EQ(Utility::BC_AD_REW_COUNT(), 2);
    EXPECT_EQ(Utility::BC_AD_INT_COUNT(), 1);
    // Reads the keys by their literal text, so renaming a key constant, which would orphan the
    // progress already stored for players, fails here.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AppTrackingAdGoalIndex"), 3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AppTrackingAdGoalPoints"), 590 + 25 + 25 + 10);
    // Goal events carry no parameters, not even tracing.
    auto events = sdk::ServiceRecords::Calls("attribution", "Event");
    EXPECT_TRUE(events[0]["args"]["callbackParameters"].empty());
}

TEST_F(AdGoalsTest, ThresholdsBeyondTheThreeGoalsSendNothing) {
    // Set directly on the record, so the three-threshold check in Reflect, which runs on reading,
    // does not apply. With 100 points all four thresholds are met, yet the index must stop at 3
    // because there is no fourth token.
    config.GoalThresholdArray = {10, 20, 30, 40};
    Utility::UseConfig(config);
    Store(100, 0);
    Utility::CheckAndSendAppTrackingAdGoalEvent();
    EXPECT_EQ(SentTokens(), (std::vector<std::string>{"g1", "g2", "g3"}));
    EXPECT_EQ(Utility::GetAppTrackingAdGoalIndex(), 3);
}

// The same two requests are made twice: first with no ad ready, which must leave the points at 0,
// then with both ready, which gives 10 + 25 = 35.
TEST_F(AdGoalsTest, OnlyShowRequestsThatFindTheirAdReadyCount) {
    services.ads().interstitialReady = false;
    services.ads().rewardedReady = false;
    BC_AdUtility::ShowInterstitialAd("");
    BC_AdUtility::ShowRewardedAd("chest");
    EXPECT_EQ(Utility::GetAppTrackingAdGoalPoints(), 0);
    services.ads().interstitialReady = true;
    services.ads().rewardedReady = true;
    BC_AdUtility::ShowInterstitialAd("");
    BC_AdUtility::ShowRewardedAd("chest");
    EXPECT_EQ(Utility::BC_AD_INT_COUNT(), 1);
    EXPECT_EQ(Utility::BC_AD_REW_COUNT(), 1);
    EXPECT_EQ(Utility::GetAppTrackingAdGoalPoints(), 35);
}

TEST_F(AdGoalsTest, TheGuardedSendRejectsAnEmptyTokenAndKeepsPairsInOrder) {
    // The manager gets its tracing parameters from this function. The integers, the negative one
    // included, come out as text in the event.
    Bramblecast::SetAppTrackingManager(std::make_unique<AppTrackingManager>([] {
        return AnalyticParameters{{"LevelIndex", 2}, {"PrevOppLevelIndex", -1}};
    }));
    {
        engine::testing::ExpectError error(
            "Send App Tracking Analytic error \"EVENT TOKEN IS EMPTY\" - while sending ");
        Utility::SendAppTrackingAnalyticEvent("", true, Utility::Pairs{{"a", "1"}});
    }
    EXPECT_TRUE(SentTokens().empty());

    Utility::SendAppTrackingAnalyticEvent("rc", true);
    Utility::SendAppTrackingAnalyticEvent("rc", false);
    // The keys are given in reverse alphabetical order on purpose: a sorted container would put
    // "a" first, and the comparison of the dumped text would fail.
    Utility::SendAppTrackingAnalyticEvent("rc", false, Utility::Pairs{{"z", "9"}, {"a", "1"}});
    auto events = sdk::ServiceRecords::Calls("attribution", "Event");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["args"]["callbackParameters"].dump(),
              R"({"LevelIndex":"2","PrevOppLevelIndex":"-1"})");
    EXPECT_TRUE(events[1]["args"]["callbackParameters"].empty());
    EXPECT_EQ(events[2]["args"]["callbackParameters"].dump(), R"({"z":"9","a":"1"})");
}

TEST(AdGoalsRecordTest, ANewRecordHoldsTheDefaultNumbersAndTheRootsRecordIsAuthored) {
    engine::testing::TestWorld world;
    const BC_AppTrackingConfig fresh;
    EXPECT_EQ(fresh.InterstitialPoint, 10);
    EXPECT_EQ(fresh.RewardedPoint, 25);
    EXPECT_EQ(fresh.GoalThresholdArray, (std::vector<int>{250, 400, 600}));
    // Without a root the tokens are empty and an empty goal token still goes to the manager.
    sdk::Attribution::Start({});
    // 240 is one interstitial short of the first default threshold, so a single request is enough
    // to send the first goal with its unset token.
    engine::PlayerPrefs::SetInt(Utility::kGoalPointsKey, 240);
    Utility::SetInterstitialAdCount();
    EXPECT_EQ(SentTokens(), std::vector<std::string>{""});
}

}  // namespace
