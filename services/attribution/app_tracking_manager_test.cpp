/*
 * Drives the production attribution manager against a recording service and a stepped world, then
 * checks the recorded calls and the user properties. Frames are stepped by hand and worker threads
 * joined between them, which makes the hand-over from worker to main thread repeatable. The
 * fixture supplies a fresh world, recorder and manager per test; the consent table builds its own
 * set for each case. Tests that skip Initialize start the service directly so that their events
 * are recorded.
 */
#include "services/attribution/app_tracking_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/testing/test_world.h"
#include "sdk/attribution/attribution.h"
#include "sdk/records/service_records.h"
#include "services/analytics/firebase_user_properties.h"
#include "services/testing/recording_services.h"

namespace {

using sdk::ServiceRecords;
using services::testing::RecordingServices;
using Properties = std::vector<std::pair<std::string, std::string>>;

// Each token has a different value, so a getter or event that picks the wrong field fails its
// comparison.
AppTrackingManagerConfig Tokens() {
    AppTrackingManagerConfig c;
    c.appToken = "app-token";
    c.interstitialEventId = "intShown";
    c.interstitialOppEventId = "intOpp";
    c.rewardedEventId = "rewShown";
    c.rewardedOppEventId = "rewOpp";
    c.ucsId = "ucs";
    return c;
}

// The callback parameters of the recorded events, as (key, value) in order.
std::vector<Properties> SentParameters() {
    // One entry per event, and an event without parameters still adds an empty entry, so positions
    // match the order of sending.
    std::vector<Properties> out;
    for (auto& line : ServiceRecords::Calls("attribution", "Event")) {
        Properties p;
        for (auto& [key, value] : line["args"]["callbackParameters"].items())
            p.emplace_back(key, value.get<std::string>());
        out.push_back(std::move(p));
    }
    return out;
}

class AppTrackingManagerTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order: the manager goes first and can still stop its
    // coroutine while the world and its objects exist.
    engine::testing::TestWorld world;
    RecordingServices services;
    AppTrackingManager manager;

    const Properties& properties() { return services.analytics().userProperties; }
};

TEST_F(AppTrackingManagerTest, StartsTheServiceOnceAndCopiesTheFirstAttribution) {
    // Set before Initialize, because the service starts inside that call.
    sdk::Attribution::Settings().attribution = {"trk1", "Organic", "dev-1"};
    manager.Initialize(Tokens());
    auto starts = ServiceRecords::Calls("attribution", "Start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["args"]["environment"], "production");
    EXPECT_EQ(starts[0]["args"]["logLevel"], "suppress");
    EXPECT_EQ(starts[0]["args"]["callbackObjectName"], "Adjust");
    engine::GameObject* service = engine::GameObject::Find("Adjust");
    ASSERT_NE(service, nullptr);
    EXPECT_NE(service->GetComponent<sdk::AttributionClient>(), nullptr);
    EXPECT_NE(engine::GameObject::Find(AppTrackingManager::kRoutineHostName), nullptr);

    // The stand-in answers on its worker after two frames; the poll sees it on the frame after.
    for (int i = 0; i < 3; ++i) {
        // Joining after each frame makes sure that work started on a worker in this frame is
        // finished before the next one begins.
        world.StepFrame();
        sdk::JoinWorkers();
    }
    world.StepFrame();
    EXPECT_TRUE(manager.isInitilized());
    const Properties expected{
        {"BC_Tracker", "trk1"}, {"BC_TrackerName", "Organic"}, {"BC_UID", "dev-1"}};
    // The poll and the change callback both write the three properties, so there may be more than
    // three entries; only the first three are compared.
    ASSERT_GE(properties().size(), 3u);
    EXPECT_EQ(Properties(properties().begin(), properties().begin() + 3), expected);

    // The flag is true by now, so this second call must return at once: still one recorded start
    // and the same service object.
    manager.Initialize(Tokens());
    EXPECT_EQ(ServiceRecords::Calls("attribution", "Start").size(), 1u);
    EXPECT_EQ(service, engine::GameObject::Find("Adjust"));
}

TEST_F(AppTrackingManagerTest, AChangeFromTheWorkerReachesThePropertiesOnTheNextFrame) {
    // A delay of one frame lets the three steps below cover both the answer and the poll that
    // notices it.
    sdk::Attribution::Settings().attributionDelay = sdk::Delay::Frames(1);
    manager.Initialize(Tokens());
    world.StepFrames(3);
    ASSERT_TRUE(manager.isInitilized());
    // Removes the entries of the first attribution, so that whatever appears later comes from the
    // change alone.
    services.analytics().userProperties.clear();

    sdk::Attribution::ChangeAttribution({"trk2", "Paid::Campaign", "dev-2"},
                                        sdk::Delay::Frames(1).OnWorker());
    world.StepFrame();  // the worker starts here and posts its work
    sdk::JoinWorkers();
    // The worker has been joined, so the callback has already run; an empty list shows that it
    // only queued its work.
    EXPECT_TRUE(properties().empty()) << "touched off the main thread";
    world.StepFrame();
    EXPECT_EQ(properties(), (Properties{{"BC_Tracker", "trk2"},
                                        {"BC_TrackerName", "Paid::Campaign"},
                                        {"BC_UID", "dev-2"}}));
    // Reads the value back through the property class as well, not just from the recorder.
    EXPECT_EQ(FirebaseUserProperties::BC_Tracker(), "trk2");
}

TEST_F(AppTrackingManagerTest, TheAdvertisingIdAnswerIsHandedToTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> answers;
    std::thread::id where;
    // The lambda refers to locals of this test, which is sound because the answer arrives within
    // the frames stepped below.
    AppTrackingManager::RequestServiceAdvertisingId([&](const std::string& id) {
        answers.push_back(id);
        where = std::this_thread::get_id();
    });
    world.StepFrame();  // the service answers on its worker
    sdk::JoinWorkers();
    // The service has answered by now, but the callback must still be waiting in the main thread's
    // queue.
    EXPECT_TRUE(answers.empty());
    world.StepFrame();
    // The expected id is taken from a default settings object, so the test does not repeat the
    // literal.
    EXPECT_EQ(answers, std::vector<std::string>{sdk::AttributionSettings{}.advertisingIdValue});
    EXPECT_EQ(where, mainThread);
}

TEST_F(AppTrackingManagerTest, EventsGoOutBeforeTheFirstAttribution) {
    // With no answer ever coming, the coroutine keeps waiting and the started flag stays false for
    // the whole test.
    sdk::Attribution::Settings().attributionDelay = sdk::Delay::Never();
    manager.Initialize(Tokens());
    manager.TrackEvent("opp", {{"z", "1"}, {"a", "2"}}, false);
    world.StepSeconds(2);
    EXPECT_FALSE(manager.isInitilized());
    // "z" before "a" shows that parameters keep the order given and are not sorted by key.
    EXPECT_EQ(SentParameters(), (std::vector<Properties>{{{"z", "1"}, {"a", "2"}}}));
    EXPECT_EQ(ServiceRecords::Calls("attribution", "Event")[0]["args"]["token"], "opp");
}

// A plain TEST without the fixture, since every case needs its own world, recorder and manager.
TEST(AppTrackingManagerUCSTest, TheConsentEventCarriesOnlyItsFlag) {
    struct Case {
        const char* name;
        bool withConfig;
        std::string ucsId;
        bool status;
        std::vector<Properties> sent;
    };
    // The last two cases expect no event at all, for two separate reasons: an empty token and a
    // record that was never stored.
    const Case cases[] = {
        {"granted", true, "ucs", true, {{{"ok", "1"}}}},
        {"revoked", true, "ucs", false, {{{"ok", "0"}}}},
        {"no consent token", true, "", true, {}},
        {"no settings record", false, "ucs", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::TestWorld fresh;
        RecordingServices recording;
        // This source offers a LevelIndex, so the parameter would show up beside "ok" if the
        // consent event were sent with tracing.
        AppTrackingManager m([] { return AnalyticParameters{{"LevelIndex", 4}}; });
        AppTrackingManagerConfig config = Tokens();
        config.ucsId = c.ucsId;
        if (c.withConfig) {
            m.Initialize(config);
        } else {
            // The service runs without the manager having a record, so an event sent by mistake
            // would be recorded and fail the case.
            sdk::Attribution::Start({});
        }
        m.TrackUCS(c.status);
        EXPECT_EQ(SentParameters(), c.sent);
        if (!c.sent.empty()) {
            EXPECT_EQ(ServiceRecords::Calls("attribution", "Event")[0]["args"]["token"], "ucs");
        }
    }
}

// The source lists TriggerAction first and includes an unrelated key; the expected list has the
// manager's order, the number 12 as text and no "Other". PrevOppLevelIndex is absent from the
// source and is simply left out.
TEST_F(AppTrackingManagerTest, TracingParametersComeFirstInTheirOwnOrderAsText) {
    AppTrackingManager traced([] {
        return AnalyticParameters{{"TriggerAction", "[CachedTrack(Up)]Panel/Button"},
                                  {"LevelIndex", 12},
                                  {"LevelTag", "Ba"},
                                  {"Other", "dropped"}};
    });
    sdk::Attribution::Start({});
    AppTrackingEvent event("tok");
    event.addCallbackParameter("own", "x");
    // The same event object is sent twice: the second result holds only "own", which shows that
    // tracing parameters are not added to the caller's event.
    traced.TrackEvent(event, true);
    traced.TrackEvent(event, false);
    // With no parameter added, both list pointers are null and the event must still go out.
    AppTrackingEvent bareEvent("bare");
    traced.TrackEvent(bareEvent, false);
    EXPECT_EQ(SentParameters(),
              (std::vector<Properties>{{{"LevelIndex", "12"},
                                        {"LevelTag", "Ba"},
                                        {"TriggerAction", "[CachedTrack(Up)]Panel/Button"},
                                        {"own", "x"}},
                                       {{"own", "x"}},
                                       {}}));
    auto bare = ServiceRecords::Calls("attribution", "Event")[2]["args"];
    EXPECT_TRUE(bare["partnerParameters"].empty());
}

TEST_F(AppTrackingManagerTest, RevenueNeedsACurrencyAndIdsArePassedWhenSet) {
    sdk::Attribution::Start({});
    // An amount with an empty currency: the event is expected without a revenue field.
    AppTrackingEvent noCurrency("a");
    noCurrency.setRevenue(1.5, "");
    AppTrackingEvent full("b");
    full.setRevenue(0.02, "USD");
    full.addPartnerParameter("p", "1");
    full.setTransactionId("tx-1");
    full.setCallbackId("cb-1");
    manager.TrackEvent(noCurrency, false);
    manager.TrackEvent(full, false);
    auto events = ServiceRecords::Calls("attribution", "Event");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(events[0]["args"].contains("revenue"));
    EXPECT_EQ(events[1]["args"]["revenue"], 0.02);
    EXPECT_EQ(events[1]["args"]["currency"], "USD");
    EXPECT_EQ(events[1]["args"]["partnerParameters"]["p"], "1");
    EXPECT_EQ(events[1]["args"]["transactionId"], "tx-1");
    EXPECT_EQ(events[1]["args"]["callbackId"], "cb-1");
}

TEST_F(AppTrackingManagerTest, TheAdTokensComeFromTheRecord) {
    // Asked before Initialize, the getter gives an empty string. After it the tokens are available
    // at once, with no frame stepped.
    EXPECT_EQ(manager.GetInterstitialEventId(), "");
    manager.Initialize(Tokens());
    EXPECT_EQ(manager.GetInterstitialEventId(), "intShown");
    EXPECT_EQ(manager.GetRewardedEventId(), "rewShown");
    EXPECT_EQ(manager.GetInterstitialOpportunityEventId(), "intOpp");
    EXPECT_EQ(manager.GetRewardedOpportunityEventId(), "rewOpp");
}

}  // namespace
