/*
 * Runs the utility against a recording hub and a fake level session, then reads back what was
 * sent. Each test starts at level 7 with tag "Ba", changes the session where it needs to, and
 * checks the recorded names, tables, platforms and order. The event is expected first and its
 * funnel copy right after it, so the tests index the record by position.
 */
#include "services/analytics/bc_analytics_utility.h"

#include <gtest/gtest.h>

#include "engine/testing/test_world.h"
#include "services/analytics/in_game_analytics_provider.h"
#include "services/testing/fake_level_session.h"
#include "services/testing/recording_services.h"

namespace {

using services::testing::FakeLevelSession;
using services::testing::RecordingServices;

// The names in table order, so that comparing them checks the order of insertion as well as the
// presence of each name.
std::vector<std::string> Keys(const AnalyticParameters& p) {
    std::vector<std::string> out;
    for (auto& [k, v] : p) out.push_back(k);
    return out;
}

class BCAnalyticsUtilityTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the world is there before the
    // recording services and outlives them.
    engine::testing::TestWorld world;
    RecordingServices services;

    // Installing happens once for the suite, while the level is started again before each test,
    // since tests change the session's index, tag and presence.
    static void SetUpTestSuite() { FakeLevelSession::Install(); }
    void SetUp() override { FakeLevelSession::Start(7, "Ba"); }
};

TEST_F(BCAnalyticsUtilityTest, PlainEventCarriesTracingThenTheFunnelCopy) {
    BC_AnalyticsUtility::SendEvent("UI_Button_Refresh");
    auto& sent = services.analytics().events();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "UI_Button_Refresh");
    ASSERT_TRUE(sent[0].parameters.has_value());
    EXPECT_EQ(
        Keys(*sent[0].parameters),
        (std::vector<std::string>{"TriggerAction", "LevelIndex", "PrevOppLevelIndex", "LevelTag"}));
    EXPECT_EQ(*sent[0].parameters->Find("TriggerAction"), AnalyticValue("[NO_CLICKS_YET]"));
    EXPECT_EQ(*sent[0].parameters->Find("LevelIndex"), AnalyticValue(7));
    // No ad opportunity has been recorded in this test, and the previous index then reads -1.
    EXPECT_EQ(*sent[0].parameters->Find("PrevOppLevelIndex"), AnalyticValue(-1));
    EXPECT_EQ(sent[1].name, "GD_EventComplete");
    // Table equality compares order and value kind too: LevelIndex must be an int and come first,
    // with EventName last.
    EXPECT_EQ(*sent[1].parameters,
              (AnalyticParameters{
                  {"LevelIndex", 7}, {"LevelTag", "Ba"}, {"EventName", "UI_Button_Refresh"}}));
}

TEST_F(BCAnalyticsUtilityTest, FlagsChooseBetweenNoTableAnEmptyTableAndTracing) {
    BC_AnalyticsUtility::SendEvent("A", false, false);
    BC_AnalyticsUtility::SendEvent("B", false, true);
    auto& sent = services.analytics().events();
    // One record for "A", then two for "B": the event itself and its funnel copy.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_FALSE(sent[0].parameters.has_value());
    EXPECT_EQ(sent[0].platforms.size(), 3u);
    ASSERT_TRUE(sent[1].parameters.has_value());
    // The funnel flag alone still gives the event a table, but tracing is not copied into it.
    EXPECT_TRUE(sent[1].parameters->empty());
    EXPECT_EQ(sent[2].name, "GD_EventComplete");
}

TEST_F(BCAnalyticsUtilityTest, TracingFillsTheCallersTableWithoutOverwritingIt) {
    AnalyticParameters table{{"LevelIndex", 3}, {"ScreenName", "Game"}};
    BC_AnalyticsUtility::SendEventWithParameters("GD_LevelComplete", table, true, false);
    EXPECT_EQ(*table.Find("LevelIndex"), AnalyticValue(3));
    // The caller's two entries keep their places and tracing is appended behind them. Its own
    // LevelIndex of 7 is skipped because the name is taken, so three of the four traced names
    // arrive.
    EXPECT_EQ(Keys(table), (std::vector<std::string>{"LevelIndex", "ScreenName", "TriggerAction",
                                                     "PrevOppLevelIndex", "LevelTag"}));
    ASSERT_EQ(services.analytics().events().size(), 1u);
    // The recorded table must hold the added entries as well, which shows that tracing is merged
    // before the hub is called.
    EXPECT_EQ(*services.analytics().events()[0].parameters, table);
}

TEST_F(BCAnalyticsUtilityTest, WithoutASessionOnlyThePreviousOpportunityIsTraced) {
    FakeLevelSession::present = false;
    auto tracing = InGameAnalyticsProvider::GetGameProgressTracingParameters();
    EXPECT_EQ(Keys(tracing), (std::vector<std::string>{"TriggerAction", "PrevOppLevelIndex"}));
    BC_AnalyticsUtility::SendEvent("X", false, true);
    auto* funnel = services.analytics().Last("GD_EventComplete");
    ASSERT_NE(funnel, nullptr);
    // Both level entries are absent from tracing here, so the funnel table is left with the
    // event's own name.
    EXPECT_EQ(Keys(*funnel->parameters), std::vector<std::string>{"EventName"});
}

TEST_F(BCAnalyticsUtilityTest, AdOpportunityRemembersTheLevelIndex) {
    InGameAnalyticsProvider::UpdateLastLevelIndex();
    // The session moves on after index 7 was recorded, so the current and the previous index must
    // differ: 8 and 7.
    FakeLevelSession::index = 8;
    auto tracing = InGameAnalyticsProvider::GetGameProgressTracingParameters();
    EXPECT_EQ(*tracing.Find("LevelIndex"), AnalyticValue(8));
    EXPECT_EQ(*tracing.Find("PrevOppLevelIndex"), AnalyticValue(7));
}

TEST_F(BCAnalyticsUtilityTest, ATracingTableWithoutALevelTagGivesAFunnelWithoutOne) {
    FakeLevelSession::tag.clear();  // a level code that reads empty is left out
    BC_AnalyticsUtility::SendEvent("X");
    auto* funnel = services.analytics().Last("GD_EventComplete");
    ASSERT_NE(funnel, nullptr);
    // The funnel copy drops just the missing tag and keeps LevelIndex and EventName in their usual
    // order.
    EXPECT_EQ(*funnel->parameters, (AnalyticParameters{{"LevelIndex", 7}, {"EventName", "X"}}));
}

TEST_F(BCAnalyticsUtilityTest, PlatformListsGoToTheEventAndWithATableToItsFunnelCopyToo) {
    const std::vector<AnalyticPlatform> firebase{AnalyticPlatform::Firebase};
    // Taken once and read again after each Clear, so the recorder must empty this same list rather
    // than replace it.
    auto& sent = services.analytics().events();

    BC_AnalyticsUtility::SendEvent("A", false, false, firebase);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].parameters.has_value());
    EXPECT_EQ(sent[0].platforms, firebase);

    services.analytics().Clear();
    BC_AnalyticsUtility::SendEvent("B", true, true, firebase);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].platforms, firebase);
    EXPECT_EQ(
        Keys(*sent[0].parameters),
        (std::vector<std::string>{"TriggerAction", "LevelIndex", "PrevOppLevelIndex", "LevelTag"}));
    EXPECT_EQ(sent[1].name, "GD_EventComplete");
    // This overload limits the event alone: the event went to Firebase, its copy to the full list.
    EXPECT_EQ(sent[1].platforms, AllAnalyticPlatforms());

    services.analytics().Clear();
    AnalyticParameters table{{"LevelIndex", 7}};
    BC_AnalyticsUtility::SendEventWithParameters("C", table, true, true, firebase);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(*table.Find("LevelIndex"), AnalyticValue(7));
    // The caller's LevelIndex plus TriggerAction, PrevOppLevelIndex and LevelTag; the traced
    // LevelIndex is not added a second time.
    EXPECT_EQ(table.size(), 4u);
    EXPECT_EQ(sent[0].platforms, firebase);
    EXPECT_EQ(sent[1].name, "GD_EventComplete");
    // Unlike in the case before, the funnel copy keeps to the caller's list.
    EXPECT_EQ(sent[1].platforms, firebase);

    // Neither flag: the caller's table unchanged, to the listed platforms only.
    services.analytics().Clear();
    // The temporary table selects the rvalue overload, which forwards to the one for a named
    // table.
    BC_AnalyticsUtility::SendEventWithParameters("D", AnalyticParameters{{"k", "v"}}, false, false,
                                                 firebase);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(*sent[0].parameters, (AnalyticParameters{{"k", "v"}}));
    EXPECT_EQ(sent[0].platforms, firebase);
}

TEST_F(BCAnalyticsUtilityTest, ValuesAndUserPropertiesGoStraightToTheHub) {
    BC_AnalyticsUtility::SendEventWithValue("BC_conv_est_0f050", 0.05f);
    auto& sent = services.analytics().events();
    // A single record: an event with a value has neither tracing nor a funnel copy.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].parameters.has_value());
    EXPECT_EQ(sent[0].value, 0.05f);
    EXPECT_EQ(sent[0].platforms, AllAnalyticPlatforms());

    BC_AnalyticsUtility::SetUserProperty("BC_UID", "u1");
    BC_AnalyticsUtility::SetUserProperties({{"BC_Tracker", "t"}, {"BC_TrackerName", "n"}});
    EXPECT_EQ(services.analytics().userProperties,
              (std::vector<std::pair<std::string, std::string>>{
                  {"BC_UID", "u1"}, {"BC_Tracker", "t"}, {"BC_TrackerName", "n"}}));
    // User properties are recorded apart from events, so the count stays at 1.
    EXPECT_EQ(sent.size(), 1u);
}

}  // namespace
