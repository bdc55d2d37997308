// The remote configuration as a device meets it: the game runs in real time against one loopback
// server standing for the remote-configuration service and the country services, and the
// service records and stored preferences show what was sent and kept.
#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/testing/run_app.h"
#include "app/testing/run_data.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

class LoopbackServer {
public:
    LoopbackServer() {
        server_.Post("/config", [this](const httplib::Request& request, httplib::Response& out) {
            std::string reply;
            {
                std::lock_guard lock(mutex_);
                bodies_.push_back(request.body);
                reply = configReply_;
            }
            // Empty: accept and never answer, until the server stops. An answer takes a little
            // while, as over a real network, so the country services have answered by then.
            const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
            while ((reply.empty() || std::chrono::steady_clock::now() < due) && !stopping_)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            out.set_content(reply, "application/json");
        });
        server_.Get(R"(/s(\d)/.*)",
                    [this](const httplib::Request& request, httplib::Response& out) {
                        const bool first = request.matches[1] == "1";
                        while ((!first || hangCountry_) && !stopping_)
                            std::this_thread::sleep_for(std::chrono::milliseconds(5));
                        out.set_content("TR\n", "text/plain");
                    });
        // One request a connection, so stopping never waits on a kept-alive one.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~LoopbackServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void set_configReply(const std::string& reply) {
        std::lock_guard lock(mutex_);
        configReply_ = reply;
    }
    void set_hangCountry(bool hang) { hangCountry_ = hang; }
    std::vector<std::string> bodies() {
        std::lock_guard lock(mutex_);
        return bodies_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> hangCountry_{false};
    std::mutex mutex_;
    std::string configReply_;
    std::vector<std::string> bodies_;
};

class RemoteConfigRun : public testing::RunDataTest {
protected:
    std::string Settings(const std::string& extra = "") {
        Json hosts = Json::array();
        for (int i = 1; i <= 7; ++i) hosts.push_back(server.base() + "/s" + std::to_string(i));
        Json settings = {{"remoteConfig", {{"endpoint", server.base() + "/config"}}},
                         {"ipLocation", {{"hosts", hosts}}}};
        if (!extra.empty()) settings.merge_patch(Json::parse(extra));
        return Write("services.json", settings.dump());
    }
    testing::AppRun Run(const std::string& settings, const std::string& seconds) {
        testing::AppLaunch launch;
        launch.args = {"--headless", "--realtime", "--seconds",          seconds, "--seed", "1",
                       "--data-dir", data(),       "--service-settings", settings};
        return testing::RunApp(launch);
    }

    LoopbackServer server;
};

std::vector<Json> Values(const Json& attributes) {
    std::vector<Json> out;
    for (auto& [key, value] : attributes.items()) out.push_back(value);
    return out;
}

TEST_F(RemoteConfigRun, TheFetchedConfigurationIsKeptForTheNextRunWithItsId) {
    server.set_configReply(
        R"({"assignmentId": "ab-1", "configs": {"ConfigID": "cfg-loop", "InterstitialShowGap": "5"}})");
    const std::string settings = Settings();
    auto first = Run(settings, "2.5");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(first.output.find("[error]"), std::string::npos) << first.output;

    auto fetches = Calls("remote-config", "Fetch");
    ASSERT_EQ(fetches.size(), 1u);
    const Json& attributes = fetches[0]["args"]["appAttributes"];
    EXPECT_EQ(Values(attributes), (std::vector<Json>{"FirstTime", 0, true, 0.0, 1, 1, 0, 0}))
        << attributes;
    auto done = Calls("remote-config", "FetchCompleted");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0]["args"]["status"], "Success");
    // What went over the wire is what was recorded.
    ASSERT_EQ(server.bodies().size(), 1u);
    EXPECT_EQ(Json::parse(server.bodies()[0])["appAttributes"], attributes);
    // The reply was applied within the deadline, so its time was reported.
    bool reported = false;
    for (auto& e : Calls("firebase", "Event"))
        if (e["args"]["name"] == "RC_ResponseTime") reported = true;
    EXPECT_TRUE(reported);
    // The applied configuration is reported with the country the first service gave.
    std::vector<Json> tags;
    for (auto& e : Calls("firebase", "Event"))
        if (e["args"]["name"] == "ConfigTag") tags.push_back(e["args"]["parameters"]);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0]["InCacheConfig"], "FirstTime");
    EXPECT_EQ(tags[0]["AppliedConfig"], "cfg-loop");
    EXPECT_EQ(tags[0]["CountryCode"], "TR");
    EXPECT_EQ(Prefs()["ABTRC_ConfigID"], "cfg-loop");
    // The main scene came after the reply: its first level's load follows the completion.
    double levelAt = -1;
    for (auto& e : Calls("attribution", "Event"))
        if (levelAt < 0 && e["args"]["callbackParameters"].value("LevelTag", "") == "Ba")
            levelAt = e["realtime"];
    EXPECT_GE(levelAt, done[0]["realtime"].get<double>());

    // The second run on the same folder starts from the stored id and the cached configuration.
    server.set_configReply(R"({"assignmentId": "ab-1", "configs": {"ConfigID": "cfg-loop"}})");
    auto second = Run(settings, "1");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    ASSERT_EQ(server.bodies().size(), 2u);
    const Json again = Json::parse(server.bodies()[1])["appAttributes"];
    EXPECT_EQ(again["CurrentConfigID"], "cfg-loop");
    EXPECT_EQ(again["IsFirstSession"], false);
}

// The fetched show gap of 5 s takes over from the built-in 30 s: Ba's load, just after the
// apply, is held back; Bb's, more than 5 s after it, shows the placeholder interstitial. Bb is
// then lost on purpose and its rewarded second chance, watched to its end, starts it again.
TEST_F(RemoteConfigRun, TheFetchedShowGapBringsTheFirstInterstitialForwardAndTheSecondChancePays) {
    server.set_configReply(
        R"({"assignmentId": "ab-1", "configs": {"ConfigID": "cfg-gap", "InterstitialShowGap": "5"}})");
    testing::AppLaunch launch;
    launch.args = {"--headless",
                   "--realtime",
                   "--seconds",
                   "30",
                   "--seed",
                   "1",
                   "--data-dir",
                   data(),
                   "--service-settings",
                   Settings(),
                   "--level-order",
                   "Ba,Bb,Bc",
                   "--input",
                   Write("script.txt",
                         "at 4 tap RealButton\n"
                         "at 12 tap StandInAdCloseButton\n"
                         "at 16 tap RealButton\n"
                         "at 19.5 tap RewardedButton\n"
                         "at 25.5 tap StandInAdCloseButton\n")};
    auto run = testing::RunApp(launch);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;

    auto done = Calls("remote-config", "FetchCompleted");
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(done[0]["args"]["status"], "Success");
    std::vector<Json> opportunities;  // what attribution heard of each level load's chance
    for (auto& e : Calls("attribution", "Event"))
        if (e["args"]["callbackParameters"].contains("status"))
            opportunities.push_back(e["args"]["callbackParameters"]);
    ASSERT_GE(opportunities.size(), 3u);
    EXPECT_EQ(opportunities[0]["LevelTag"], "Ba");
    EXPECT_EQ(opportunities[0]["status"], "gapNotReached");
    EXPECT_EQ(opportunities[1]["LevelTag"], "Bb");
    EXPECT_EQ(opportunities[1]["status"], "showed");

    auto events = [&](const std::string& name) {
        std::vector<Json> out;
        for (auto& e : Calls("firebase", "Event"))
            if (e["args"]["name"] == name) out.push_back(e);
        return out;
    };
    auto started = events("AD_INT_START_Mopub");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["args"]["parameters"]["ShowOrder"], "1");
    auto rewarded = events("AD_REW_SHOW_REWARD_Mopub");
    ASSERT_EQ(rewarded.size(), 1u);
    EXPECT_EQ(rewarded[0]["args"]["parameters"]["from"], "IDFather");
    // The rewarded show is the third opportunity; then Bb starts again after the reward, its
    // load held back by the gap counted from the interstitial.
    ASSERT_EQ(opportunities.size(), 4u) << Json(opportunities).dump();
    EXPECT_EQ(opportunities[2]["TriggerAction"], "Panel/RewardedButton");
    EXPECT_EQ(opportunities[3]["LevelTag"], "Bb");
    EXPECT_EQ(opportunities[3]["status"], "gapNotReached");
}

// The frame and engine time of the root's start (its analytics hub asks Firebase first), and of
// the first level's load (its interstitial opportunity goes to attribution at once).
struct BootTimes {
    long initializeFrame = -1, levelFrame = -1;
    double initializeAt = 0, levelAt = 0;
};

TEST_F(RemoteConfigRun, WhenEveryOutsideServiceHangsTheFirstLevelStillStartsOnTime) {
    struct Case {
        const char* name;
        std::string extraSettings;
        // Frames past the 2.0 s after the root's start that the first level may take.
        int frames;
    };
    const std::vector<Case> cases = {
        // Nothing ever answers: the watchdog stands in for the deadline.
        {"nothing answers",
         R"({"remoteConfig": {"ready": {"never": true}},
             "attribution": {"advertisingIdDelay": {"never": true}},
             "firebase": {"dependencyCheck": {"never": true}},
             "mediation": {"initialize": {"never": true}}})",
         3},
        // The service is ready and the fetch goes out, but its server never answers: the
        // deadline counts from the fetch, a few frames after the start.
        {"the server never answers", "", 6},
    };
    server.set_configReply("");
    server.set_hangCountry(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(data());
        const double seconds = 3;
        const auto start = std::chrono::steady_clock::now();
        auto run = Run(Settings(c.extraSettings), "3");
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
        EXPECT_TRUE(Calls("remote-config", "FetchCompleted").empty());

        BootTimes t;
        auto checks = Calls("firebase", "CheckDependencies");
        ASSERT_FALSE(checks.empty());
        t.initializeFrame = checks[0]["frame"];
        t.initializeAt = checks[0]["realtime"];
        for (auto& e : Calls("attribution", "Event")) {
            if (e["args"]["callbackParameters"].value("LevelTag", "") == "Ba") {
                t.levelFrame = e["frame"];
                t.levelAt = e["realtime"];
                break;
            }
        }
        ASSERT_GE(t.levelFrame, 0) << "the first level never loaded";
        // Both bounds keep a second of slack: on a loaded machine the frames after the deadline
        // may run late, and frames that fell behind the wall clock catch up unpaced. A second
        // stays well under the requests' own 5 or 10 s limits.
        const double slack = 1.0;
        EXPECT_LE(t.levelFrame - t.initializeFrame, 120 + c.frames + slack * 60);
        EXPECT_LE(t.levelAt - t.initializeAt, 2.0 + c.frames / 60.0 + slack);
        // A request still hanging when the run ends holds the exit for about a second at most,
        // not for its own 5 or 10 s limit. The bound leaves room for a loaded or sanitizer-built
        // machine's start-up, which is in the wall time too.
        EXPECT_LT(wall, seconds + 6) << run.output;
    }
    EXPECT_EQ(server.bodies().size(), 1u) << "only the second case's service got ready";
}

// With the Firebase check never answering, the game goes on without Firebase once the check's
// time limit has run out: a level won after that is recorded by the other back-ends.
TEST_F(RemoteConfigRun, ALevelWonAfterTheFirebaseCheckGaveUpIsRecorded) {
    server.set_configReply("");
    server.set_hangCountry(true);
    testing::AppLaunch launch;
    launch.args = {"--headless",
                   "--realtime",
                   "--seconds",
                   "15",
                   "--seed",
                   "1",
                   "--data-dir",
                   data(),
                   "--service-settings",
                   Settings(R"({"firebase": {"dependencyCheck": {"never": true}}})"),
                   "--input",
                   Write("script.txt", "at 11 tap RealButton\n")};
    auto run = testing::RunApp(launch);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Could not resolve all Firebase dependencies"), std::string::npos)
        << run.output;
    for (const char* service : {"gameanalytics", "facebook"}) {
        SCOPED_TRACE(service);
        double completedAt = -1;
        for (const char* call : {"DesignEvent", "Event"})
            for (auto& e : Calls(service, call))
                if (e["args"]["name"] == "GD_LevelComplete") completedAt = e["realtime"];
        EXPECT_GE(completedAt, 11.0) << "the won level was not recorded";
    }
}

}  // namespace
}  // namespace app
