/*
 * Drives the hub against simulated SDKs and checks what each service recorded. Time moves only
 * when a test steps the world, so a test can look at calls while they are held and again after
 * release. SDK settings are changed before the hub is initialised, because its start depends on
 * them. With the default settings one stepped frame completes the start, after which events are
 * delivered inside the call itself.
 */
#include "services/analytics/analytic_manager.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "sdk/facebook/facebook.h"
#include "sdk/firebase/firebase.h"
#include "sdk/gameanalytics/game_analytics.h"
#include "sdk/records/service_records.h"
#include "services/analytics/analytic_buckets.h"

namespace {

using sdk::ServiceRecords;

// Collects one argument from each matching record, in call order. A record that has a "sent" entry
// is left out whatever its value; such an entry marks an event made while collection was off.
std::vector<std::string> Names(const std::string& service, const std::string& call,
                               const char* key) {
    std::vector<std::string> out;
    for (auto& line : ServiceRecords::Calls(service, call))
        if (!line.contains("sent")) out.push_back(line["args"][key].get<std::string>());
    return out;
}
std::vector<std::string> FirebaseEvents() { return Names("firebase", "Event", "name"); }
std::vector<std::string> GameAnalyticsEvents() {
    return Names("gameanalytics", "DesignEvent", "name");
}
std::vector<std::string> FacebookEvents() { return Names("facebook", "Event", "name"); }
using Names_ = std::vector<std::string>;

class AnalyticManagerTest : public ::testing::Test {
protected:
    // Declared before the hub so that it is destroyed after it: the hub's destructor still needs
    // its routine host.
    engine::testing::TestWorld world;
    AnalyticManager hub;

    // No frame is stepped here, so events sent right after Start are held until the test steps
    // one.
    void Start() {
        hub.Initialize();
        hub.EnableAnalytics();
    }
};

// Initialises and enables separately to place an event between the two. The five frames give a
// wrongly held event ample time to appear next to "Late".
TEST_F(AnalyticManagerTest, AnEventBeforeEnablingIsLostForGood) {
    hub.Initialize();
    hub.SendEvent("Early", AllAnalyticPlatforms());
    hub.EnableAnalytics();
    world.StepFrames(5);
    ASSERT_TRUE(hub.IsInitialized());
    hub.SendEvent("Late", AllAnalyticPlatforms());
    EXPECT_EQ(FirebaseEvents(), Names_{"Late"});
    EXPECT_EQ(GameAnalyticsEvents(), Names_{"Late"});
    EXPECT_EQ(FacebookEvents(), Names_{"Late"});
}

TEST(AnalyticManagerStartTest, HeldEventsWaitForTheFirebaseStartAndGoOutWhateverItsOutcome) {
    for (const char* status : {"Available", "Missing"}) {
        SCOPED_TRACE(status);
        // Each pass needs its own world, since the second one expects to begin with empty records.
        engine::testing::TestWorld run;
        AnalyticManager local;
        sdk::FirebaseCore::Settings().dependencyStatus = status;
        // The check answers on the third frame: after two frames nothing has gone out, and the
        // third releases both calls in the order they were sent.
        sdk::FirebaseCore::Settings().dependencyCheck = sdk::Delay::Frames(3);
        local.Initialize();
        local.EnableAnalytics();
        local.SendEvent("GD_LevelComplete", AnalyticParameters{{"LevelIndex", 4}});
        local.SendEvent("Plain", AllAnalyticPlatforms());
        EXPECT_EQ(local.heldCalls(), 2);
        run.StepFrames(2);
        EXPECT_TRUE(GameAnalyticsEvents().empty());
        run.StepFrame();
        EXPECT_TRUE(local.IsInitialized());
        EXPECT_EQ(local.heldCalls(), 0);
        EXPECT_EQ(GameAnalyticsEvents(), (Names_{"GD_LevelComplete", "Plain"}));
        EXPECT_EQ(FacebookEvents(), (Names_{"GD_LevelComplete", "Plain"}));
        // A failed Firebase start still opens the hub, so the other two services receive the held
        // events while Firebase records none.
        if (std::string(status) == "Available")
            EXPECT_EQ(FirebaseEvents(), (Names_{"GD_LevelComplete", "Plain"}));
        else
            EXPECT_TRUE(ServiceRecords::Calls("firebase", "Event").empty());
    }
}

TEST_F(AnalyticManagerTest, NullValuesLeaveTheCallersTableAtDelivery) {
    Start();
    AnalyticParameters table{{"a", 1}, {"b", nullptr}};
    hub.SendEvent("E", table);
    // Held: nothing is repaired yet.
    EXPECT_EQ(table.size(), 2u);
    // Has to exist before the frame that logs the line. One null entry must give exactly one
    // match.
    engine::testing::ExpectError expected(
        "Bramblecast -> Value for key \"b\" is NULL! Extracting from dictionary...");
    world.StepFrame();
    EXPECT_EQ(table, (AnalyticParameters{{"a", 1}}));
    EXPECT_EQ(expected.seen(), 1);
    auto sent = ServiceRecords::Calls("firebase", "Event");
    ASSERT_EQ(sent.size(), 1u);
    // Firebase receives the number 1 as the text "1".
    EXPECT_EQ(sent[0]["args"]["parameters"], (sdk::RecordJson{{"a", "1"}}));
    // Facebook gets the table as it stands, values keeping their kind.
    EXPECT_EQ(ServiceRecords::Calls("facebook", "Event")[0]["args"]["parameters"],
              (sdk::RecordJson{{"a", 1}}));
}

TEST_F(AnalyticManagerTest, AHeldCallKeepsItsTableAliveAfterTheCallerDropsIt) {
    Start();
    {
        // The inner block destroys the caller's table while the call is still held, leaving the
        // closure's handle as the one that keeps the entries.
        AnalyticParameters local{{"k", "v"}};
        hub.SendEvent("Scoped", local);
    }
    world.StepFrame();
    auto sent = ServiceRecords::Calls("firebase", "Event");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["args"]["parameters"]["k"], "v");
}

TEST_F(AnalyticManagerTest, AValueEventToFirebaseOnlyCarriesValueAsADouble) {
    Start();
    world.StepFrame();
    // The hub is already initialised, so no further frame is needed. 2.5 is exact in both float
    // and double, which makes the equality below reliable; a value such as 2.6f would change when
    // widened.
    hub.SendEvent("Revenue", 2.5f, {AnalyticPlatform::Firebase});
    auto sent = ServiceRecords::Calls("firebase", "Event");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["args"]["parameters"], (sdk::RecordJson{{"Value", 2.5}}));
    EXPECT_TRUE(ServiceRecords::Calls("gameanalytics", "DesignEvent").empty());
    EXPECT_TRUE(ServiceRecords::Calls("facebook", "Event").empty());
}

TEST_F(AnalyticManagerTest, EmptyPlatformListsAreRefusedWithTheirLine) {
    Start();
    world.StepFrame();
    // The two expected texts differ in the quoted signature, so each overload has to log its own
    // line.
    engine::testing::ExpectError plain(
        "SendEvent (string label, params AnalyticPlatform[] platforms) - You should have at least "
        "one AnalyticPlatform");
    engine::testing::ExpectError valued(
        "SendEvent (string label, float value, params AnalyticPlatform[] platforms) - You should "
        "have at least one AnalyticPlatform");
    // The vector type is spelled out to select the platform overload, as bare braces could also
    // stand for a parameter table.
    hub.SendEvent("X", std::vector<AnalyticPlatform>{});
    hub.SendEvent("Y", 1.f, std::vector<AnalyticPlatform>{});
    EXPECT_TRUE(ServiceRecords::Calls("firebase", "Event").empty());
}

// Covers both sides of a bound: 9 stays in A while 10 already belongs to B. The last bucket has no
// upper end, so 51 is still C, and -1 lies below the first bound.
TEST(AnalyticBucketsTest, TheLastBoundAtOrBelowTheValueChooses) {
    const DimensionTable buckets{{"A", 0}, {"B", 10}, {"C", 50}};
    EXPECT_EQ(AnalyticBuckets::Choose(9, buckets), "A");
    EXPECT_EQ(AnalyticBuckets::Choose(10, buckets), "B");
    EXPECT_EQ(AnalyticBuckets::Choose(50, buckets), "C");
    EXPECT_EQ(AnalyticBuckets::Choose(51, buckets), "C");
    EXPECT_FALSE(AnalyticBuckets::Choose(-1, buckets).has_value());
    EXPECT_EQ(AnalyticBuckets::Choose(12, std::vector<int>{0, 10, 50}), "10");
}

TEST_F(AnalyticManagerTest, DimensionsBecomeFirebaseUserPropertiesAndBelowTheFirstBoundNothing) {
    Start();
    world.StepFrame();
    const DimensionTable buckets{{"A", 0}, {"B", 10}, {"C", 50}};
    hub.SetCustomDimension("BC_Spend", 10, buckets);
    // The value lies below the first bound, so the single record expected below comes from the
    // call before it.
    hub.SetCustomDimension("BC_Spend", -1, buckets);
    auto props = ServiceRecords::Calls("firebase", "UserProperty");
    ASSERT_EQ(props.size(), 1u);
    EXPECT_EQ(props[0]["args"]["value"], "B");
}

// Consent is withdrawn before any frame is stepped, which shows the two services reacting at
// different times: GameAnalytics within the call, Firebase only once its start has succeeded.
TEST_F(AnalyticManagerTest, ConsentBeforeTheFirebaseStartIsHeldAndAppliedOnSuccess) {
    Start();
    hub.SetConsentStatus(false);
    // GameAnalytics switches at once; Firebase has not started.
    EXPECT_FALSE(sdk::GameAnalytics::submissionOn());
    EXPECT_TRUE(sdk::FirebaseEvents::collectionOn());
    world.StepFrame();
    EXPECT_FALSE(sdk::FirebaseEvents::collectionOn());
    hub.SendEvent("AfterConsent", AllAnalyticPlatforms());
    // Reads the raw records because FirebaseEvents() would skip this one: the event is recorded,
    // but marked as not sent.
    auto sent = ServiceRecords::Calls("firebase", "Event");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["sent"], false);
}

// Firebase alone decides when the hub is initialised, so the hub opens although Facebook failed.
// The event therefore reaches the Facebook handler, which refuses it with a log line.
TEST_F(AnalyticManagerTest, FacebookRefusesEventsUntilStartedAndRetriesItsStartAtResume) {
    sdk::FacebookEvents::Settings().start = "failing";
    Start();
    world.StepFrame();
    EXPECT_TRUE(world.log().Contains("Failed to Initialize the Facebook SDK"));
    hub.SendEvent("Refused", AllAnalyticPlatforms());
    EXPECT_TRUE(world.log().Contains("Facebook Analytics not initialized"));
    EXPECT_TRUE(FacebookEvents().empty());

    // The service is made able to start first, so the pause that follows shows that pausing alone
    // triggers no retry; only the resume does.
    sdk::FacebookEvents::Settings().start = "ok";
    hub.HandleApplicationPause(true);
    world.StepFrame();
    EXPECT_FALSE(sdk::FacebookEvents::IsStarted()) << "a pause starts nothing";
    hub.HandleApplicationPause(false);
    world.StepFrame();
    EXPECT_TRUE(sdk::FacebookEvents::IsStarted());
    // One failed start and one successful retry; the pause added no third attempt.
    EXPECT_EQ(ServiceRecords::Calls("facebook", "Start").size(), 2u);
    hub.SendEvent("Accepted", AllAnalyticPlatforms());
    EXPECT_EQ(FacebookEvents(), Names_{"Accepted"});
}

TEST(AnalyticManagerReplacedTest, AHubReplacedWhileCallsWaitDropsThemSafely) {
    engine::testing::TestWorld world;
    sdk::FirebaseCore::Settings().dependencyCheck = sdk::Delay::Frames(3);
    // Held by pointer so that the hub can be destroyed in mid-wait while the world runs on.
    auto hub = std::make_unique<AnalyticManager>();
    hub->Initialize();
    hub->EnableAnalytics();
    hub->SendEvent("Waiting", AllAnalyticPlatforms());
    hub.reset();
    // Runs past the third frame, when Firebase answers. Both the start callback and the held
    // routine would touch the destroyed hub there had its destructor not removed them.
    world.StepFrames(5);
    EXPECT_TRUE(ServiceRecords::Calls("gameanalytics", "DesignEvent").empty());
}

TEST_F(AnalyticManagerTest, ACheckThatNeverAnswersIsEndedByItsTimeLimitAndReleasesHeldEvents) {
    sdk::FirebaseCore::Settings().dependencyCheck = sdk::Delay::Never();
    Start();
    hub.SendEvent("Held", AllAnalyticPlatforms());
    // The limit is 10 s: 9.9 s stays just under it and the next 0.2 s brings the total to 10.1 s,
    // so the release falls between the two checks.
    world.StepSeconds(9.9);
    EXPECT_FALSE(hub.IsInitialized());
    EXPECT_TRUE(GameAnalyticsEvents().empty());
    world.StepSeconds(0.2);
    EXPECT_TRUE(hub.IsInitialized());
    EXPECT_EQ(FirebaseManager::InitializeStatus(), FirebaseInitializeStatus::InitializeError);
    EXPECT_TRUE(world.log().Contains(
        "FirebaseManager -> Could not resolve all Firebase dependencies: no answer within 10 s"));
    EXPECT_EQ(GameAnalyticsEvents(), Names_{"Held"});
    EXPECT_EQ(FacebookEvents(), Names_{"Held"});
    // The timeout counts as a failed start, so Firebase drops the held event that the other two
    // receive.
    EXPECT_TRUE(ServiceRecords::Calls("firebase", "Event").empty());
}

}  // namespace
