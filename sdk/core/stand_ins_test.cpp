// The rules every stand-in keeps: an answer never comes inside the call that asked for it, it
// comes after the scripted delay, and a scripted "never" keeps it away.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "sdk/attribution/attribution.h"
#include "sdk/core/service_settings.h"
#include "sdk/facebook/facebook.h"
#include "sdk/firebase/firebase.h"
#include "sdk/mediation/mediation.h"
#include "sdk/records/service_records.h"
#include "sdk/webview/web_view.h"

namespace {

using sdk::Delay;

struct Case {
    const char* name;
    // Scripts the delay, then makes the call whose answer counts `answers`.
    std::function<void(const Delay&, int& answers)> call;
};

// The delays passed in all name the main thread, so a plain int is enough for the counters. This
// also overrides the worker threads that the two attribution rows would use by default.
const Case kCases[] = {
    {"firebase dependency check",
     [](const Delay& d, int& answers) {
         sdk::FirebaseCore::Settings().dependencyCheck = d;
         sdk::FirebaseCore::CheckDependencies([&answers](sdk::DependencyCheck) { ++answers; });
     }},
    {"facebook start that succeeds",
     [](const Delay& d, int& answers) {
         sdk::FacebookEvents::Settings().startDelay = d;
         sdk::FacebookEvents::Start([&answers] { ++answers; });
     }},
    {"facebook start that fails",
     [](const Delay& d, int& answers) {
         // The callback is expected on failure too: it says that the start has ended, and
         // IsStarted tells how.
         sdk::FacebookEvents::Settings().start = "failing";
         sdk::FacebookEvents::Settings().startDelay = d;
         sdk::FacebookEvents::Start([&answers] { ++answers; });
     }},
    {"attribution known after the start",
     [](const Delay& d, int& answers) {
         sdk::Attribution::Settings().attributionDelay = d;
         sdk::AttributionConfig config;
         config.attributionChanged = [&answers](const sdk::AttributionInfo&) { ++answers; };
         sdk::Attribution::Start(config);
     }},
    {"advertising-identifier query",
     [](const Delay& d, int& answers) {
         sdk::Attribution::Settings().advertisingIdDelay = d;
         sdk::Attribution::GetAdvertisingId([&answers](const std::string&) { ++answers; });
     }},
    {"mediation initialisation",
     [](const Delay& d, int& answers) {
         sdk::Mediation::Settings().initialize = d;
         sdk::Mediation::Events().OnSdkInitializedEvent.Add(
             [&answers](const std::string&) { ++answers; });
         sdk::Mediation::InitializeSdk({});
     }},
    {"mediation interstitial fill",
     [](const Delay& d, int& answers) {
         // The row scripts the default unit and then asks for a unit it has given no settings of
         // its own.
         sdk::Mediation::Settings().defaultUnit.loadDelay = d;
         sdk::Mediation::Events().OnInterstitialLoadedEvent.Add(
             [&answers](const std::string&) { ++answers; });
         sdk::Mediation::RequestInterstitialAd("unit", "", "");
     }},
    {"mediation rewarded no fill",
     [](const Delay& d, int& answers) {
         // With no fill the answer is the failed event, so that is the one counted.
         sdk::Mediation::Settings().defaultUnit.load = "noFill";
         sdk::Mediation::Settings().defaultUnit.loadDelay = d;
         sdk::Mediation::Events().OnRewardedVideoFailedEvent.Add(
             [&answers](const std::string&, const std::string&) { ++answers; });
         sdk::Mediation::RequestRewardedVideo("unit", "", "", 99999, 99999, "");
     }},
    {"web-view page load",
     [](const Delay& d, int& answers) {
         sdk::WebView::Settings().loadDelay = d;
         // The view needs an object to live on, which is created in the world the test opened
         // before running the row.
         auto* view = engine::GameObject::Create("WebView")->AddComponent<sdk::WebView>();
         // A page that is not local fails, which answers as surely as one that loads.
         view->OnPageErrored.Add([&answers](sdk::WebView*, int, const std::string&) { ++answers; });
         view->Load("https://example.invalid/page.html");
     }},
    {"web-view script",
     [](const Delay& d, int& answers) {
         sdk::WebView::Settings().scriptDelay = d;
         auto* view = engine::GameObject::Create("WebView")->AddComponent<sdk::WebView>();
         // No page is loaded first: the script's answer follows its own delay and does not wait
         // for a load.
         view->EvaluateJavaScript(
             "f();", [&answers](const sdk::WebViewNativeResultPayload&) { ++answers; });
     }},
};

// Runs every row under four delays: some frames, zero, seconds and never. Each gets a new world,
// so a delay or handler left by one run can't add to the count of the next.
TEST(StandInsTest, AnswersComeOnALaterFrameAfterTheirDelayOrNever) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        {
            engine::testing::TestWorld world;
            int answers = 0;
            c.call(Delay::Frames(3), answers);
            EXPECT_EQ(answers, 0) << "answered inside the call";
            // Deliver takes one off the count per frame: 3 becomes 2, then 1 after these two
            // steps, and the next step reaches 0 and answers.
            world.StepFrames(2);
            EXPECT_EQ(answers, 0);
            world.StepFrame();
            EXPECT_EQ(answers, 1);
            // Steps well past the due frame to catch an answer that repeats.
            world.StepFrames(5);
            EXPECT_EQ(answers, 1);
        }
        {
            engine::testing::TestWorld world;
            int answers = 0;
            // Deliver raises a count of 0 to 1, so the answer waits for the next frame instead of
            // coming at once.
            c.call(Delay::Frames(0), answers);
            EXPECT_EQ(answers, 0) << "a zero delay answered inside the call";
            world.StepFrame();
            EXPECT_EQ(answers, 1);
        }
        {
            engine::testing::TestWorld world;  // 60 frames a second
            int answers = 0;
            c.call(Delay::Seconds(1.0f), answers);
            // At 60 frames a second this is about 57 frames, and the 0.1 seconds below add about
            // 6. The due time, near frame 60, lies between the two with a few frames to spare for
            // rounding.
            world.StepSeconds(0.95);
            EXPECT_EQ(answers, 0);
            world.StepSeconds(0.1);
            EXPECT_EQ(answers, 1);
        }
        {
            engine::testing::TestWorld world;
            int answers = 0;
            c.call(Delay::Never(), answers);
            world.StepSeconds(30);
            EXPECT_EQ(answers, 0);
        }
    }
}

TEST(StandInsTest, AWorkerDeliveryRunsOffTheMainThreadAfterItsDelay) {
    engine::testing::TestWorld world;
    std::atomic<int> answers{0};
    std::thread::id where;
    // Both frames are counted on the main thread, and the worker is launched in the second. After
    // the first step no thread exists yet, so the check for 0 needs no join.
    sdk::Deliver(Delay::Frames(2).OnWorker(), [&] {
        where = std::this_thread::get_id();
        ++answers;
    });
    world.StepFrame();
    EXPECT_EQ(answers.load(), 0);
    world.StepFrame();
    // Joining is what a reset does; it makes the answer visible here.
    engine::Statics::ResetAll();
    EXPECT_EQ(answers.load(), 1);
    // `where` is not atomic; reading it is sound because the join above orders the worker's write
    // before it.
    EXPECT_NE(where, std::this_thread::get_id());
}

TEST(StandInsTest, AWorkerStillRunningWhenItsWorldEndsIsJoinedWithIt) {
    // Declared outside the world's scope, since the worker may write it while the world is being
    // torn down and the test reads it afterwards.
    std::atomic<bool> posted{false};
    {
        engine::testing::TestWorld world;
        sdk::Deliver(Delay::Frames(1).OnWorker(), [&] {
            // Keeps the worker busy beyond the step that launched it, so the end of the world
            // meets a thread that is still running.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            engine::MainThread::Post([] { ADD_FAILURE() << "ran in an ended world"; });
            // Set after the post, so true means that the whole worker body ran, not just its
            // beginning.
            posted = true;
        });
        // One step launches the worker. No further step follows, so the posted failure would run
        // only if the ending world ran its queue.
        world.StepFrame();
    }
    // Joined by the world's end: the post went into it (no error about a missing world).
    EXPECT_TRUE(posted.load());
}

TEST(StandInsTest, ScriptedOutcomesReachTheCaller) {
    engine::testing::TestWorld world;
    sdk::FirebaseCore::Settings().dependencyStatus = "Missing";
    // Starts at a value other than the scripted one, so "Missing" can have come only from the
    // answer.
    sdk::DependencyCheck status = sdk::DependencyCheck::Available;
    sdk::FirebaseCore::CheckDependencies([&](sdk::DependencyCheck s) { status = s; });
    sdk::FacebookEvents::Settings().start = "failing";
    // A start without a callback is accepted; the outcome is then read from IsStarted.
    sdk::FacebookEvents::Start(nullptr);
    world.StepFrame();
    EXPECT_EQ(status, sdk::DependencyCheck::Missing);
    EXPECT_FALSE(sdk::FacebookEvents::IsStarted());

    // Each start reads the settings again, so a later retry can succeed.
    sdk::FacebookEvents::Settings().start = "ok";
    sdk::FacebookEvents::Start(nullptr);
    world.StepFrame();
    EXPECT_TRUE(sdk::FacebookEvents::IsStarted());
    // The failed start is recorded as well as the one that succeeds.
    EXPECT_EQ(sdk::ServiceRecords::Calls("facebook", "Start").size(), 2u);
}

TEST(StandInsTest, CallsMadeWithCollectionOffAreRecordedAsNotSent) {
    engine::testing::TestWorld world;
    sdk::FirebaseEvents::Send("A");
    sdk::FirebaseEvents::SetCollection(false);
    sdk::FirebaseEvents::Send("B", {{"Value", 2.5}});
    sdk::FacebookEvents::Send("C", std::nullopt, sdk::RecordJson::object());  // not started yet
    auto events = sdk::ServiceRecords::Calls("firebase", "Event");
    ASSERT_EQ(events.size(), 2u);
    // A normal event has no "sent" key at all, so a reader of the records must take its absence as
    // sent, and false as held back.
    EXPECT_FALSE(events[0].contains("sent"));
    EXPECT_EQ(events[1]["sent"], false);
    EXPECT_EQ(events[1]["args"]["parameters"]["Value"], 2.5);
    // The same mark has another cause here: collection was not turned off, but Facebook had not
    // been started.
    EXPECT_EQ(sdk::ServiceRecords::Calls("facebook", "Event")[0]["sent"], false);
}

TEST(StandInsTest, DocumentRequestsAreRecordedAndNeverAnswered) {
    engine::testing::TestWorld world;
    bool answered = false;
    sdk::DocumentStore::Request("ecpm", "values", "android", false,
                                [&](const std::string&) { answered = true; });
    // The request has no answer to wait for, so the test gives it five seconds in which a wrong
    // one could show up.
    world.StepSeconds(5);
    EXPECT_FALSE(answered);
    auto lines = sdk::ServiceRecords::Calls("document-store", "Request");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["args"]["collection"], "ecpm");
}

TEST(ServiceSettingsTest, SectionsAreReadByTheirFieldsAndBadKeysAreReported) {
    engine::testing::TestWorld world;
    auto document = engine::Json::parse(R"({
        "firebase": { "dependencyStatus": "Other", "dependencyCheck": { "seconds": 1 },
                      "colour": 3 },
        "facebook": { "start": "sometimes", "startDelay": { "thread": "elsewhere" } },
        "weather": {}
    })");
    // The expectations are set up before the load that logs the errors. There are five for four
    // bad entries, as the thread name is reported twice.
    engine::testing::ExpectError colour("settings.json: firebase.colour: unknown key");
    engine::testing::ExpectError start("settings.json: facebook.start: expected \"ok\"");
    engine::testing::ExpectError weather("settings.json: weather: unknown section");
    engine::testing::ExpectError thread("settings.json: facebook.startDelay.thread: expected");
    // "elsewhere" breaks two rules: Delay's own check wants "main" or "worker", and this client's
    // settings refuse anything but the main thread.
    engine::testing::ExpectError mainOnly(
        "settings.json: facebook.startDelay: this client answers on the main thread only");
    auto problems = sdk::ServiceSettings::Load(document, "settings.json");
    EXPECT_EQ(problems.size(), 5u);
    // What was fine still applies.
    EXPECT_EQ(sdk::FirebaseCore::Settings().Status(), sdk::DependencyCheck::Other);
    // Comes from the same section as the unknown "colour", which did not stop the fields beside it
    // from being read.
    EXPECT_FLOAT_EQ(sdk::FirebaseCore::Settings().dependencyCheck.seconds, 1.0f);
}

}  // namespace
