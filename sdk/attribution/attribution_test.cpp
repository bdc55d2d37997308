#include "sdk/attribution/attribution.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "sdk/core/service_settings.h"
#include "sdk/records/service_records.h"

namespace {

using sdk::Attribution;
using sdk::AttributionConfig;
using sdk::AttributionEvent;
using sdk::AttributionInfo;
using sdk::Delay;
using sdk::ServiceRecords;

// Leaves attributionChanged empty; a test that counts callbacks sets it on its own copy. The token
// is a distinctive string so that a search of the recorded text can find a leak.
AttributionConfig ProductionConfig() {
    AttributionConfig c;
    c.appToken = "secret-app-token";
    c.environment = sdk::AttributionEnvironment::Production;
    c.logLevel = sdk::AttributionLogLevel::Suppress;
    c.callbackObjectName = "Adjust";
    return c;
}

TEST(AttributionTest, TheStartIsRecordedWithoutTheTokenAndHeldEventsFollowIt) {
    engine::testing::TestWorld world;
    AttributionEvent early("early");
    early.AddCallbackParameter("k", "v");
    Attribution::TrackEvent(early);
    EXPECT_TRUE(ServiceRecords::Lines("attribution").empty()) << "recorded before the start";

    Attribution::Start(ProductionConfig());
    Attribution::TrackEvent(AttributionEvent("late"));
    auto lines = ServiceRecords::Lines("attribution");
    // An assert, not an expect: the indexing below would run past the end if fewer lines came
    // back. The order is Start, then the held "early", then "late".
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["call"], "Start");
    EXPECT_EQ(lines[0]["args"]["appToken"], "<redacted>");
    EXPECT_EQ(lines[0]["args"]["appTokenSet"], true);
    EXPECT_EQ(lines[0]["args"]["environment"], "production");
    EXPECT_EQ(lines[0]["args"]["logLevel"], "suppress");
    // Searches the whole serialized line, so a token written under some other key fails as well.
    EXPECT_EQ(ServiceRecords::Serialize(lines[0]).find("secret-app-token"), std::string::npos);
    EXPECT_EQ(lines[1]["args"]["token"], "early");
    EXPECT_EQ(lines[1]["args"]["callbackParameters"]["k"], "v");
    EXPECT_EQ(lines[2]["args"]["token"], "late");
}

TEST(AttributionTest, AnEventCarriesEverythingItWasGivenInOrder) {
    engine::testing::TestWorld world;
    Attribution::Start(ProductionConfig());
    AttributionEvent e("tok");
    e.AddCallbackParameter("b", "2");
    e.AddCallbackParameter("a", "1");
    e.AddPartnerParameter("p", "q");
    e.SetRevenue(0.25, "EUR");
    e.SetTransactionId("tx");
    e.SetCallbackId("cb");
    Attribution::TrackEvent(e);
    Attribution::TrackEvent(AttributionEvent("bare"));

    // Picks out the "Event" calls, so the Start line is not counted: two events, not three lines.
    auto events = ServiceRecords::Calls("attribution", "Event");
    ASSERT_EQ(events.size(), 2u);
    const auto& full = events[0]["args"];
    // Compared as dumped text because the order of keys is part of the check: "b" was added before
    // "a", and an object sorted by key would give {"a":"1","b":"2"}.
    EXPECT_EQ(full["callbackParameters"].dump(), R"({"b":"2","a":"1"})");
    EXPECT_EQ(full["partnerParameters"].dump(), R"({"p":"q"})");
    EXPECT_EQ(full["revenue"], 0.25);
    EXPECT_EQ(full["currency"], "EUR");
    EXPECT_EQ(full["transactionId"], "tx");
    EXPECT_EQ(full["callbackId"], "cb");
    const auto& bare = events[1]["args"];
    EXPECT_TRUE(bare["callbackParameters"].empty());
    EXPECT_TRUE(bare["partnerParameters"].empty());
    // An event without revenue leaves the key out; a 0 here would read as real revenue of nothing.
    EXPECT_FALSE(bare.contains("revenue"));
    EXPECT_FALSE(bare.contains("transactionId"));
}

TEST(AttributionTest, TheAttributionArrivesOnAWorkerAfterItsDelayAndIsCurrentFromThen) {
    engine::testing::TestWorld world;
    Attribution::Settings().attribution = {"trk", "Network::Campaign", "dev-1"};
    // Guards the three variables below, which the callback writes on a worker thread while the
    // test owns them on the main one.
    std::mutex m;
    AttributionInfo received;
    std::thread::id where;
    int calls = 0;
    AttributionConfig config = ProductionConfig();
    config.attributionChanged = [&](const AttributionInfo& info) {
        std::lock_guard lock(m);
        received = info;
        where = std::this_thread::get_id();
        ++calls;
    };
    // The default delay applies here, 2 frames on a worker: still unknown after the first step,
    // known after the second.
    Attribution::Start(config);
    EXPECT_FALSE(Attribution::GetAttribution()) << "none until the scripted delay";
    world.StepFrame();
    // Makes the check below firm: a worker started a frame too early would have finished by then
    // instead of slipping past unseen.
    sdk::JoinWorkers();
    EXPECT_FALSE(Attribution::GetAttribution());
    world.StepFrame();
    sdk::JoinWorkers();
    ASSERT_TRUE(Attribution::GetAttribution());
    EXPECT_EQ(*Attribution::GetAttribution(),
              (AttributionInfo{"trk", "Network::Campaign", "dev-1"}));
    std::lock_guard lock(m);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(received.trackerName, "Network::Campaign");
    EXPECT_NE(where, std::this_thread::get_id());
    EXPECT_EQ(ServiceRecords::Calls("attribution", "AttributionChanged").size(), 1u);
}

TEST(AttributionTest, AScriptedChangeReplacesTheAttributionAndCallsBackAgain) {
    engine::testing::TestWorld world;
    // Replaces the default worker delay with a main-thread one, so the callback runs inside the
    // step and `trackers` needs neither a lock nor a join.
    Attribution::Settings().attributionDelay = Delay::Frames(1);
    std::vector<std::string> trackers;
    AttributionConfig config = ProductionConfig();
    config.attributionChanged = [&](const AttributionInfo& info) {
        trackers.push_back(info.trackerToken);
    };
    Attribution::Start(config);
    world.StepFrame();
    // Counted from this call, not from the start: two more frames leave the first attribution
    // current, the third brings "second".
    Attribution::ChangeAttribution({"second", "Paid", "dev-2"}, Delay::Frames(3));
    world.StepFrames(2);
    EXPECT_EQ(Attribution::GetAttribution()->trackerToken, "stand-in-tracker");
    world.StepFrame();
    EXPECT_EQ(Attribution::GetAttribution()->trackerToken, "second");
    EXPECT_EQ(trackers, (std::vector<std::string>{"stand-in-tracker", "second"}));
}

TEST(AttributionTest, NeverKeepsTheAttributionUnknownAndARestartDropsTheStaleAnswer) {
    engine::testing::TestWorld world;
    Attribution::Settings().attributionDelay = Delay::Never();
    Attribution::Start(ProductionConfig());
    world.StepSeconds(10);
    EXPECT_FALSE(Attribution::GetAttribution());

    int calls = 0;
    AttributionConfig config = ProductionConfig();
    config.attributionChanged = [&](const AttributionInfo&) { ++calls; };
    // Two starts overlap: the first is due in 2 frames, the second in 1. Three frames pass both
    // due times, and as both share one counter, a stale answer from the first would make it 2.
    Attribution::Settings().attributionDelay = Delay::Frames(2);
    Attribution::Start(config);
    Attribution::Settings().attributionDelay = Delay::Frames(1);
    Attribution::Start(config);
    world.StepFrames(3);
    EXPECT_EQ(calls, 1) << "the first start's answer came after the second start";
    // Dropping an answer does not drop its record: the start that never answers and the two that
    // overlap make three.
    EXPECT_EQ(ServiceRecords::Calls("attribution", "Start").size(), 3u);
}

TEST(AttributionTest, TheAdvertisingIdAnswersAsScripted) {
    struct Case {
        const char* kind;
        std::string expected;
    };
    const Case cases[] = {
        {"id", sdk::AttributionSettings{}.advertisingIdValue},
        {"zeros", Attribution::kZeroAdvertisingId},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new world for each kind, so that the records read at the end of the pass hold one
        // answer, not those of earlier kinds too.
        engine::testing::TestWorld world;
        Attribution::Settings().advertisingId = c.kind;
        std::atomic<int> answers{0};
        std::string id = "unset";
        // Asked without a Start before it: the query does not depend on the client running.
        Attribution::GetAdvertisingId([&](const std::string& value) {
            id = value;
            ++answers;
        });
        // Joined before any frame is stepped, so a worker launched from inside the call would have
        // answered by the check.
        sdk::JoinWorkers();
        EXPECT_EQ(answers.load(), 0) << "answered inside the call";
        world.StepFrame();
        sdk::JoinWorkers();
        EXPECT_EQ(answers.load(), 1);
        EXPECT_EQ(id, c.expected);
        auto answered = ServiceRecords::Calls("attribution", "AdvertisingId");
        ASSERT_EQ(answered.size(), 1u);
        EXPECT_EQ(answered[0]["args"]["id"], c.expected);
    }
    {
        SCOPED_TRACE("late, on the main thread");
        engine::testing::TestWorld world;
        // Delay::Seconds names the main thread, which also replaces the worker default; `where`
        // can then be read without a join.
        Attribution::Settings().advertisingIdDelay = Delay::Seconds(3);
        std::thread::id where;
        Attribution::GetAdvertisingId(
            [&](const std::string&) { where = std::this_thread::get_id(); });
        world.StepSeconds(2.9);
        // A default-constructed id stands for no thread, so equality means the callback has not
        // run. The steps of 2.9 and 0.2 seconds straddle the 3 second delay.
        EXPECT_EQ(where, std::thread::id());
        world.StepSeconds(0.2);
        EXPECT_EQ(where, std::this_thread::get_id());
    }
}

TEST(AttributionTest, SettingsAreReadFromTheirSection) {
    engine::testing::TestWorld world;
    auto document = engine::Json::parse(R"({
        "attribution": { "attribution": { "trackerToken": "t", "trackerName": "n", "adid": "a" },
                         "attributionDelay": { "never": true }, "advertisingId": "sometimes" }
    })");
    // Set up before the load that logs the error. The text stops at "expected", leaving the list
    // of accepted values free to change.
    engine::testing::ExpectError bad("settings.json: attribution.advertisingId: expected");
    EXPECT_EQ(sdk::ServiceSettings::Load(document, "settings.json").size(), 1u);
    // The bad advertisingId costs one problem, and its neighbours in the same section are still
    // applied.
    EXPECT_EQ(Attribution::Settings().attribution, (AttributionInfo{"t", "n", "a"}));
    EXPECT_TRUE(Attribution::Settings().attributionDelay.never);
}

}  // namespace
