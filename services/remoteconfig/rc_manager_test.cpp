/*
 * Boots the real scene against a scripted configuration server and checks what the start-up, the
 * deadline, the watchdog and later sessions leave behind. Most tests step frames until the fetch
 * is out, answer it by hand at a chosen time, then compare the completion events, the number of
 * ad-layer restarts, the show gap and the stored id. The restart count stands in for the number of
 * applies, and the gap tells defaults (30) from fetched values. A separate fixture runs the boot
 * twice on one folder to cover what survives between runs.
 */
#include "services/remoteconfig/rc_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/core/application.h"
#include "engine/core/utc_clock.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/fake_http_client.h"
#include "engine/testing/test_world.h"
#include "sdk/attribution/attribution.h"
#include "sdk/records/service_records.h"
#include "sdk/remoteconfig/remote_config.h"
#include "services/analytics/firebase_user_properties.h"
#include "services/boot/bramblecast_initializer.h"
#include "services/remoteconfig/rc_default_values.h"
#include "services/testing/boot_fixture.h"
#include "services/testing/recording_services.h"

namespace {

using engine::net::HttpResult;
using engine::testing::FakeHttpClient;
using engine::testing::Reply;
using sdk::ServiceRecords;

constexpr const char* kEndpoint = "http://127.0.0.1:9/config";

// The id is pasted in without escaping, so it must hold no quotes or backslashes. The assignment
// id is not empty, which is what makes a later run on the same data a returning one.
std::string ConfigReply(const std::string& configId, int showGap) {
    return R"({"assignmentId": "assign-1", "configs": {"ConfigID": ")" + configId +
           R"(", "InterstitialShowGap": )" + std::to_string(showGap) + "}}";
}

// Calls recorded at the service, with their attributes, whereas `http.sent()` counts the requests
// that went out.
std::vector<sdk::RecordJson> Fetches() {
    return ServiceRecords::Calls("remote-config", "Fetch");
}

// The boot scene with recording ads and analytics and a scripted remote-configuration server.
class RCManagerTest : public services::testing::BootFixture {
protected:
    RCManagerTest() {
        sdk::RemoteConfig::Settings().endpoint = kEndpoint;
        // On the main thread, so frames count the same in every run.
        sdk::Attribution::Settings().advertisingIdDelay = sdk::Delay::Frames(1);
        // Added before the boot, so `completions` holds every outcome in order, including one
        // raised during start-up.
        RCManager::FetchingCompleted.Add([this](bool ok) { completions.push_back(ok); });
        StandInMiniGameHost();
    }

    // Boots and steps until the start-up fetch is out (or `seconds` have passed).
    void BootUntilFetch(double seconds = 1.0) {
        // The limit stops the loop from hanging when no fetch goes out. It gives no error itself,
        // so tests check the number of requests afterwards.
        LoadBoot();
        const double until = engine::Time::realtimeSinceStartup() + seconds;
        while (http.sent().empty() && engine::Time::realtimeSinceStartup() < until)
            world.StepFrame();
    }
    // Seconds of real time since the deadline wait began.
    double SinceDeadlineStart() {
        // Meaningful only once the deadline wait has begun; until then the start time is still 0.
        return engine::Time::realtimeSinceStartup() - rc()->_delayTrackingStartTime;
    }
    // The tiny tolerance keeps rounding in the summed frame times from costing one frame too many.
    void StepUntilSinceDeadlineStart(double seconds) {
        while (SinceDeadlineStart() < seconds - 1e-9) world.StepFrame();
    }
    // The scene must be loaded: the result of Find is used without a check.
    RCManager* rc() { return engine::GameObject::Find("RCManager")->GetComponent<RCManager>(); }
    int Restarts() { return services.ads().Count("Restart"); }

    services::testing::RecordingServices services;
    FakeHttpClient http;
    std::vector<bool> completions;
};

// Nothing is stored or cached, so both ids read "FirstTime", no configuration is in use and the
// days count as 0. The attributes are compared as one text because their order is part of what is
// checked.
TEST_F(RCManagerTest, AFirstRunStartsFromTheDefaultsAndSendsItsAttributesInOrder) {
    BootUntilFetch();
    ASSERT_EQ(http.sent().size(), 1u);
    EXPECT_FALSE(RCManager::CurrentConfig().has_value());
    EXPECT_EQ(RCManager::InCacheConfigId(), "FirstTime");
    EXPECT_EQ(RCManager::UsingConfigId(), "FirstTime");
    EXPECT_EQ(Restarts(), 1) << "the start-up apply starts the ad layer before the fetch";
    EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 30);

    auto fetches = Fetches();
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_EQ(fetches[0]["args"]["userAttributes"].dump(), "{}");
    EXPECT_EQ(fetches[0]["args"]["appAttributes"].dump(),
              R"({"CurrentConfigID":"FirstTime","DaysPassedFromLastLogin":0,)"
              R"("IsFirstSession":true,"TotalSpentHoursInGame":0.0,"VXI":1,"BuildNumber":1,)"
              R"("TotalInterstitialShown":0,"TotalRewardedShown":0})");
    EXPECT_EQ(FirebaseUserProperties::BC_VXI(), "1");
    auto stored = engine::PlayerPrefs::GetString(RCManager::kLastLoginKey, "");
    EXPECT_TRUE(engine::UtcClock::Parse(stored).has_value()) << stored;
}

// Answers at 1.5 s, inside the 2 s deadline. Two restarts are expected, one from the start-up
// apply and one from the fetched configuration, while the in-cache id keeps its starting value.
TEST_F(RCManagerTest, ASuccessInsideTheDeadlineIsAppliedOnceAndReportsItsResponseTime) {
    BootUntilFetch();
    EXPECT_TRUE(completions.empty());
    StepUntilSinceDeadlineStart(1.5);
    ASSERT_TRUE(http.AnswerOldest(Reply(ConfigReply("cfg-9", 5))));
    StepUntilMainBuilt();
    ASSERT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 5);
    EXPECT_EQ(RCManager::UsingConfigId(), "cfg-9");
    EXPECT_EQ(RCManager::InCacheConfigId(), "FirstTime");
    EXPECT_EQ(engine::PlayerPrefs::GetString(RCManager::kConfigIdKey, ""), "cfg-9");
    EXPECT_EQ(RCManager::GetIntSetting("InterstitialShowGap", 0), 5);
    EXPECT_EQ(Restarts(), 2);

    world.StepSeconds(3);  // past the deadline: it does nothing now
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(Restarts(), 2);
    EXPECT_EQ(mainBuilds, 1);

    ASSERT_EQ(services.analytics().Count("RC_ResponseTime"), 1);
    const auto* sent = services.analytics().Last("RC_ResponseTime");
    const float* rsp = sent->parameters->Find("rsp_time")->get<float>();
    ASSERT_NE(rsp, nullptr);
    EXPECT_NEAR(*rsp, 1.5, 0.05);
    // 1.5 s holds six quarter seconds, and '1' + 6 is '7'. A reply handled a few frames later
    // stays in the same quarter, which ends at 1.75 s.
    EXPECT_EQ(sent->parameters->Find("segment_0_25")->ToString(), "7");
    EXPECT_EQ(sent->parameters->size(), 2u) << "no game-progress parameters";
    EXPECT_EQ(services.analytics().Count("GD_EventComplete"), 0) << "no funnel copy";
}

// The extra frame after 2.0 s lets the deadline routine resume and act. The late reply then has to
// leave the gap, the id in use and the restart count alone, and change only the stored id.
TEST_F(RCManagerTest, TheDeadlineAppliesTheConfigurationInUseAndALateSuccessOnlyStoresItsId) {
    BootUntilFetch();
    StepUntilSinceDeadlineStart(2.0);
    world.StepFrame();
    ASSERT_EQ(completions, std::vector<bool>{false});
    EXPECT_EQ(Restarts(), 2) << "start-up apply, then the deadline's";
    StepUntilMainBuilt();
    EXPECT_EQ(mainBuilds, 1);

    http.AnswerOldest(Reply(ConfigReply("cfg-late", 5)));
    world.StepFrames(3);
    EXPECT_EQ(completions, std::vector<bool>{false}) << "a late success raises nothing";
    EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 30) << "nor is it applied";
    EXPECT_EQ(Restarts(), 2);
    EXPECT_EQ(RCManager::UsingConfigId(), "FirstTime");
    EXPECT_EQ(engine::PlayerPrefs::GetString(RCManager::kConfigIdKey, ""), "cfg-late");
    // A late reply is still the start-up fetch's: its time is reported.
    EXPECT_EQ(services.analytics().Count("RC_ResponseTime"), 1);
}

// `advertisingId` is a word for the kind of identifier the attribution settings should answer
// with, not the identifier itself: "zeros" passed on as text would give a VXI of 1. It also serves
// as the name of the test.
struct IdentifierCase {
    const char* advertisingId;
    int vxi;
};

class RCManagerIdentifierTest : public RCManagerTest,
                                public ::testing::WithParamInterface<IdentifierCase> {};

TEST_P(RCManagerIdentifierTest, AnIdentifierIsReadableUnlessEmptyOrAllZeros) {
    sdk::Attribution::Settings().advertisingId = GetParam().advertisingId;
    BootUntilFetch();
    ASSERT_EQ(Fetches().size(), 1u);
    EXPECT_EQ(Fetches()[0]["args"]["appAttributes"]["VXI"], GetParam().vxi);
    EXPECT_EQ(FirebaseUserProperties::BC_VXI(), std::to_string(GetParam().vxi));
}

INSTANTIATE_TEST_SUITE_P(Identifiers, RCManagerIdentifierTest,
                         ::testing::Values(IdentifierCase{"id", 1}, IdentifierCase{"zeros", 0},
                                           IdentifierCase{"empty", 0}),
                         [](const auto& info) { return std::string(info.param.advertisingId); });

// The rule fails every request. The count goes from 0 to 5 over five retries, which makes six
// requests and a single completion. The in-game fetch then finds the count used up, so its one
// failure completes at once.
TEST_F(RCManagerTest, FiveRefetchesInARunThenTheNextFailureCompletesAtOnce) {
    http.set_rule([](const engine::net::HttpRequest&) { return Reply("", 500); });
    BootUntilFetch();
    world.StepFrames(20);
    EXPECT_EQ(http.sent().size(), 6u) << "the fetch and five refetches";
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_EQ(rc()->_tryCount, 5);

    // A later session shares the count: one fetch, no refetch.
    rc()->InGameFetch();
    world.StepFrames(5);
    EXPECT_EQ(http.sent().size(), 7u);
    EXPECT_EQ(completions, (std::vector<bool>{false, false}));
    EXPECT_EQ(services.analytics().Count("RC_ResponseTime"), 0);
}

// The first failure must not use up the report, and the in-game success must not send a second
// one, because the reporter leaves at the first success.
TEST_F(RCManagerTest, TheResponseTimeIsReportedOncePerRunAndInGameFetchesApplyWithoutIt) {
    BootUntilFetch();
    http.AnswerOldest(Reply("", 500));
    world.StepFrame();
    ASSERT_EQ(http.sent().size(), 2u) << "refetched";
    http.AnswerOldest(Reply(ConfigReply("cfg-a", 7)));
    StepUntilMainBuilt();
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(services.analytics().Count("RC_ResponseTime"), 1);

    rc()->InGameFetch();
    // Two frames are enough for the identifier, which is set to take one, and then for the
    // request.
    world.StepFrames(2);
    ASSERT_EQ(http.sent().size(), 3u);
    auto fetches = Fetches();
    // The id was stored when the first reply was applied and is read again for this request.
    EXPECT_EQ(fetches.back()["args"]["appAttributes"]["CurrentConfigID"], "cfg-a");
    http.AnswerOldest(Reply(ConfigReply("cfg-b", 9)));
    world.StepFrames(3);
    EXPECT_EQ(completions, (std::vector<bool>{true, true}));
    EXPECT_EQ(RCManager::UsingConfigId(), "cfg-b");
    EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 9);
    EXPECT_EQ(services.analytics().Count("RC_ResponseTime"), 1);
    EXPECT_EQ(mainBuilds, 1) << "a later completion loads nothing";
}

// The start-up fetch is still out, so both calls have to be dropped rather than queued. One more
// restart after the reply shows it was applied once.
TEST_F(RCManagerTest, AnInGameFetchWhileOneIsPendingSendsNothingAndTheReplyAppliesOnce) {
    BootUntilFetch();
    ASSERT_EQ(http.sent().size(), 1u);
    rc()->InGameFetch();
    rc()->InGameFetch();
    world.StepFrames(3);
    EXPECT_EQ(http.sent().size(), 1u);
    const int restartsBefore = Restarts();
    http.AnswerOldest(Reply(ConfigReply("cfg-once", 6)));
    world.StepFrames(3);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(Restarts(), restartsBefore + 1);

    // Both asked while one was out, after its reply: a fetch goes out again.
    rc()->InGameFetch();
    world.StepFrames(2);
    EXPECT_EQ(http.sent().size(), 2u);
}

// 3 days and 20 hours make 92 hours, which must count as 3 days and not round up to 4. By the time
// the fetch is out the stored time has been replaced, so the later checks read the new one.
TEST_F(RCManagerTest, DaysSinceTheLastLoginAreWholeDaysInTheStoredUtcForm) {
    const auto now = engine::UtcClock::Now();
    engine::PlayerPrefs::SetString(RCManager::kLastLoginKey,
                                   engine::UtcClock::Format(now - std::chrono::hours(3 * 24 + 20)));
    BootUntilFetch();
    EXPECT_EQ(Fetches()[0]["args"]["appAttributes"]["DaysPassedFromLastLogin"], 3);
    const std::string stored = engine::PlayerPrefs::GetString(RCManager::kLastLoginKey, "");
    auto read = engine::UtcClock::Parse(stored);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(engine::UtcClock::Format(*read), stored) << "one fixed form";
}

// `readyNever` blocks the chain at its first step, `identifierNever` at the second. `name` becomes
// the name of the test.
struct WatchdogCase {
    const char* name;
    bool readyNever;
    bool identifierNever;
};

class RCManagerWatchdogTest : public RCManagerTest,
                              public ::testing::WithParamInterface<WatchdogCase> {};

// Checks that the main scene is built about 2 s after Initialize whichever wait never ends. The
// slack is three frames at 60 per second, both in time and in the frame count.
TEST_P(RCManagerWatchdogTest, AServiceThatNeverAnswersCannotHoldTheBootPastTheDeadline) {
    const WatchdogCase& c = GetParam();
    if (c.readyNever) sdk::RemoteConfig::Settings().ready = sdk::Delay::Never();
    if (c.identifierNever) sdk::Attribution::Settings().advertisingIdDelay = sdk::Delay::Never();
    LoadBoot();
    world.StepFrame();  // Initialize
    const double start = engine::Time::realtimeSinceStartup();
    const int frames = StepUntilMainBuilt();
    EXPECT_EQ(mainBuilds, 1);
    EXPECT_NEAR(engine::Time::realtimeSinceStartup() - start, 2.0, 3.0 / 60);
    EXPECT_LE(frames, 120 + 3);
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_TRUE(rc()->_delayed);
    // A lower bound, because the count differs by case: without readiness only the watchdog
    // applies, while a missing identifier lets the start-up apply follow it.
    EXPECT_GE(Restarts(), 1) << "the defaults start the ad layer";
    EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 30);

    // Without readiness the chain never reaches the fetch, so five more seconds must bring neither
    // a request nor another completion.
    if (c.readyNever) {
        world.StepSeconds(5);
        EXPECT_TRUE(http.sent().empty());
        EXPECT_EQ(completions, std::vector<bool>{false});
        return;
    }
    // The identifier counts as empty and the fetch goes out, but the run stays delayed.
    ASSERT_EQ(Fetches().size(), 1u);
    EXPECT_EQ(Fetches()[0]["args"]["appAttributes"]["VXI"], 0);
    http.AnswerOldest(Reply(ConfigReply("cfg-after-watchdog", 5)));
    // Longer than the deadline, so a second completion from the deadline routine would show up
    // here.
    world.StepSeconds(3);
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 30);
    EXPECT_EQ(engine::PlayerPrefs::GetString(RCManager::kConfigIdKey, ""), "cfg-after-watchdog");
    EXPECT_EQ(mainBuilds, 1);
}

INSTANTIATE_TEST_SUITE_P(Waits, RCManagerWatchdogTest,
                         ::testing::Values(WatchdogCase{"ReadinessNever", true, false},
                                           WatchdogCase{"IdentifierNever", false, true},
                                           WatchdogCase{"NeitherComes", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Readiness comes at 3.5 s, after the watchdog has acted at about 2 s. The chain then gets the
// empty identifier at once and fetches, and its deadline routine returns early, so the single
// completion stays the only one.
TEST_F(RCManagerTest, ReadinessAfterTheWatchdogGoesOnWithoutLoadingTheSceneAgain) {
    sdk::RemoteConfig::Settings().ready = sdk::Delay::Seconds(3.5f);
    LoadBoot();
    StepUntilMainBuilt();
    ASSERT_EQ(completions, std::vector<bool>{false});
    EXPECT_TRUE(http.sent().empty());
    world.StepSeconds(2);
    ASSERT_EQ(http.sent().size(), 1u) << "the late steps fetch";
    http.AnswerOldest(Reply(ConfigReply("cfg-late-ready", 5)));
    world.StepSeconds(3);
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_EQ(engine::PlayerPrefs::GetString(RCManager::kConfigIdKey, ""), "cfg-late-ready");
    EXPECT_EQ(mainBuilds, 1);
}

// Covers the values at or below zero, ordinary quarters, the first step past '9', and the two- and
// three-byte forms. At 1e9 s the step count is above the last code point, so the replacement
// character is expected.
TEST(RCManagerTextsTest, ResponseSegmentsAreOneCharacterOfUtf8) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {-1.f, "0"},
        {0.f, "0"},
        {0.1f, "1"},
        {0.3f, "2"},
        {1.5f, "7"},
        {2.1f, "9"},
        {2.25f, ":"},
        {30.f, "\xC2\xA9"},        // '1' + 120: U+00A9
        {1000.f, "\xE0\xBF\x91"},  // '1' + 4000: U+0FD1
        {1e9f, "\xEF\xBF\xBD"},    // past the last character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(RCManager::ResponseSegment(c.seconds), c.text);
    }
}

// One value for each kind Texts converts: a string, an integer, a fraction and a bool.
TEST(RCManagerTextsTest, TheApplyReadsEachValueAsText) {
    sdk::RemoteConfiguration config;
    config.configs = nlohmann::json::parse(
        R"({"AU_I": "unit-9", "InterstitialShowGap": 45, "Ratio": 0.5, "IsMopubEnabled": false})");
    RCConfiguration texts = RCManager::Texts(config);
    EXPECT_EQ(texts.at("AU_I"), "unit-9");
    EXPECT_EQ(texts.at("InterstitialShowGap"), "45");
    EXPECT_EQ(texts.at("Ratio"), "0.5");
    EXPECT_EQ(texts.at("IsMopubEnabled"), "false");
}

// Two runs of the boot on one data folder.
class RCManagerRestartTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's folder.
    // Clearing it first removes what an aborted process with the same id may have left.
    RCManagerRestartTest()
        : dir(std::filesystem::temp_directory_path() /
              ("rc_manager_test_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~RCManagerRestartTest() override { std::filesystem::remove_all(dir); }

    // One start of the application on the given folder. The preferences and the service's data
    // directory are set before the scene loads, because the boot reads both. The members are
    // destroyed in reverse order, so the world goes last.
    struct Run {
        explicit Run(const std::filesystem::path& dir) {
            engine::PlayerPrefs::Open((dir / "prefs.db").string());
            sdk::RemoteConfig::SetDataDirectory(dir.string());
            sdk::RemoteConfig::Settings().endpoint = kEndpoint;
            sdk::Attribution::Settings().advertisingIdDelay = sdk::Delay::Frames(1);
            // The boot scene is loaded from its file, while "main" is only accepted by name and
            // loads nothing, since these tests stop at the fetch.
            world.world().SetSceneSource(
                {[](const std::string& name) { return name == "boot" || name == "main"; },
                 [](const std::string& name) {
                     return name != "boot" || engine::Content::LoadSceneFile("scenes/boot.json");
                 }});
            world.world().LoadScene("boot");
        }
        void StepUntil(const std::function<bool()>& done) {
            // At most 600 frames, after which it returns without an error; the assertions that
            // follow have to notice.
            for (int i = 0; i < 600 && !done(); ++i) world.StepFrame();
        }
        engine::testing::TestWorld world;
        services::testing::RecordingServices services;
        FakeHttpClient http;
    };

    std::filesystem::path dir;
};

TEST_F(RCManagerRestartTest, TheNextRunStartsFromTheStoredIdAndTheCachedConfiguration) {
    {
        // The inner scope ends the first run before the second opens the same files.
        Run first(dir);
        first.StepUntil([&] { return !first.http.sent().empty(); });
        // Past the deadline: only the id is kept, and the service caches the configuration.
        first.world.StepSeconds(2.5);
        first.http.AnswerOldest(Reply(ConfigReply("cfg-next", 12)));
        first.world.StepFrames(3);
        EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 30);
    }
    // The stored id and the cached configuration must agree here: both come from the reply the
    // first run received but did not apply.
    Run second(dir);
    second.StepUntil([&] { return !second.http.sent().empty(); });
    auto fetches = Fetches();
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_EQ(fetches[0]["args"]["appAttributes"]["CurrentConfigID"], "cfg-next");
    EXPECT_EQ(fetches[0]["args"]["appAttributes"]["IsFirstSession"], false);
    EXPECT_EQ(RCManager::InCacheConfigId(), "cfg-next");
    ASSERT_TRUE(RCManager::CurrentConfig().has_value());
    EXPECT_EQ(RCManager::CurrentConfig()->assignmentId, "assign-1");
    // The first run showed 30 to its end, so 12 can only come from the cached configuration,
    // applied before this run's own fetch is answered.
    EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 12) << "the start-up apply used the cache";
}

}  // namespace

namespace {

// Resumes from a pause of `away` and steps the frames a fetch needs to go out.
void PauseFor(engine::testing::TestWorld& world, std::chrono::seconds away) {
    // The clock moves on while the application is paused, so on resuming the whole of `away`
    // counts as time spent in the background.
    engine::Application::SetPaused(true);
    engine::UtcClock::Advance(away);
    engine::Application::SetPaused(false);
    world.StepFrames(2);
}

// A pause of 59 s continues the session and one of 60 s starts a new one, which adds to the
// session count and sends a fetch. The start-up session counts as the first and must not fetch
// twice.
TEST_F(RCManagerTest, OnlyASessionAfterTheStartUpOneFetchesAgain) {
    BootUntilFetch();
    http.AnswerOldest(Reply(ConfigReply("cfg-a", 7)));
    StepUntilMainBuilt();
    ASSERT_EQ(http.sent().size(), 1u) << "the start-up session fetches nothing more";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AppSessionCount"), 1);

    PauseFor(world, std::chrono::seconds(59));
    EXPECT_EQ(http.sent().size(), 1u);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AppSessionCount"), 1);

    PauseFor(world, std::chrono::seconds(60));
    EXPECT_EQ(http.sent().size(), 2u);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AppSessionCount"), 2);
    EXPECT_EQ(Fetches().size(), 2u);
}

}  // namespace
