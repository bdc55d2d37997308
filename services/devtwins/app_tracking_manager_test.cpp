/*
 * Checks what the development attribution manager does to an event and what it answers, and that
 * the attribution service's records stay empty. The manager is built with a function supplying the
 * game's progress, which the traced calls read. Tests look at the event after the call, since
 * tracing changes the event that was passed in.
 */
#include "services/devtwins/app_tracking_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/testing/test_world.h"
#include "sdk/records/service_records.h"

namespace {

using Strings = std::vector<std::string>;

// Gives each token its own text, so a getter that returned the wrong one would show.
AppTrackingManagerConfig Tokens() {
    AppTrackingManagerConfig c;
    c.appToken = "app";
    c.interstitialEventId = "int";
    c.interstitialOppEventId = "int-opp";
    c.rewardedEventId = "rew";
    c.rewardedOppEventId = "rew-opp";
    c.ucsId = "ucs";
    return c;
}

// An event without callback parameters may have no list at all; it is treated as empty so that the
// comparisons need no null check.
Strings CallbackList(const AppTrackingEvent& e) {
    return e.CallbackList() ? *e.CallbackList() : Strings{};
}

class DevelopmentAppTrackingManagerTest : public ::testing::Test {
protected:
    engine::testing::TestWorld world;
    // The four tracing entries out of order, with one the manager must not take.
    Development::AppTrackingManager manager{[] {
        return AnalyticParameters{{"PrevOppLevelIndex", 3},
                                  {"TriggerAction", "Panel/Button"},
                                  {"Other", "dropped"},
                                  {"LevelTag", "Ba"},
                                  {"LevelIndex", 12}};
    }};
};

TEST_F(DevelopmentAppTrackingManagerTest, TracingAddsTheFourParametersToTheEventsOwnList) {
    manager.Initialize(Tokens());
    AppTrackingEvent event("tok");
    event.addCallbackParameter("own", "x");
    manager.TrackEvent(event, true);
    // The event's own parameter stays first. The tracing entries follow in the manager's fixed
    // order, not the order supplied, with the numbers written as text, and Other is missing.
    EXPECT_EQ(CallbackList(event),
              (Strings{"own", "x", "LevelIndex", "12", "LevelTag", "Ba", "TriggerAction",
                       "Panel/Button", "PrevOppLevelIndex", "3"}));

    AppTrackingEvent untraced("tok");
    untraced.addCallbackParameter("own", "x");
    manager.TrackEvent(untraced, false);
    EXPECT_EQ(CallbackList(untraced), (Strings{"own", "x"}));

    // The named form builds the event as production does, then traces it the same way.
    manager.TrackEvent("named", {{"a", "1"}}, true);
    EXPECT_TRUE(sdk::ServiceRecords::Lines("attribution").empty()) << "nothing is sent";
    EXPECT_FALSE(manager.isInitilized()) << "the twin never counts itself started";
}

TEST_F(DevelopmentAppTrackingManagerTest, OnlyTheTracingEntriesTheGameHasAreAdded) {
    Development::AppTrackingManager early([] { return AnalyticParameters{{"LevelIndex", 0}}; });
    AppTrackingEvent event("tok");
    early.TrackEvent(event, true);
    // Entries the game does not supply are left out instead of being added empty. A level index of
    // 0 counts as supplied.
    EXPECT_EQ(CallbackList(event), (Strings{"LevelIndex", "0"}));
}

TEST_F(DevelopmentAppTrackingManagerTest, TokensComeFromTheRecordItWasGiven) {
    // Asking before Initialize is allowed and gives an empty token.
    EXPECT_EQ(manager.GetInterstitialEventId(), "");
    manager.Initialize(Tokens());
    EXPECT_EQ(manager.GetInterstitialEventId(), "int");
    EXPECT_EQ(manager.GetRewardedEventId(), "rew");
    EXPECT_EQ(manager.GetInterstitialOpportunityEventId(), "int-opp");
    EXPECT_EQ(manager.GetRewardedOpportunityEventId(), "rew-opp");
    manager.TrackUCS(false);
    EXPECT_TRUE(sdk::ServiceRecords::Lines("attribution").empty());
}

TEST_F(DevelopmentAppTrackingManagerTest, TheAdvertisingIdentifierIsEmptyAndAnsweredNextFrame) {
    // The optional tells "not answered yet" from an answer that is itself empty, which a plain
    // string could not do.
    std::optional<std::string> answer;
    manager.RequestAdvertisingId([&](const std::string& id) { answer = id; });
    EXPECT_FALSE(answer) << "answered later, as the service would";
    // The answer is queued on the main thread, so a frame has to run before it arrives.
    world.StepFrame();
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, "");
    EXPECT_TRUE(sdk::ServiceRecords::Lines("attribution").empty());
}

TEST_F(DevelopmentAppTrackingManagerTest, TheDescriptionListsKeysAndTheIdsThatAreSet) {
    AppTrackingEvent e("tok");
    e.addCallbackParameter("a", "1");
    e.addCallbackParameter("b", "2");
    e.addPartnerParameter("p", "3");
    // Only keys are listed, each with a comma after it; the values 1, 2 and 3 do not appear.
    // Revenue and the two ids are not set yet, so their parts are missing.
    EXPECT_EQ(Development::AppTrackingManager::DescribeTrackEvent(e),
              "TrackEvent -> Token : tok\nCallbackList : a,b,\nPartnerList : p,");
    e.setRevenue(0.5, "USD");
    e.setTransactionId("tx");
    e.setCallbackId("cb");
    // The revenue part goes in front of the lists. The ids follow the partner keys on the same
    // line, each ending in a dash.
    EXPECT_EQ(Development::AppTrackingManager::DescribeTrackEvent(e),
              "TrackEvent -> Token : tok\nRevenue : 0.5\nCurrency : USD\nCallbackList : "
              "a,b,\nPartnerList : p,TransactionId : tx - CallbackId : cb - ");
}

}  // namespace
