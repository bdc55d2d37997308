// The real start-up, as a user runs it: the boot scene starts the services, hands over to the
// main scene, a level is won by taps, and the outside-service stand-ins record what each back-end
// received.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/testing/run_app.h"
#include "app/testing/run_data.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

class StartUp : public testing::RunDataTest {
protected:
    // Plays Ba (the real father alone: one tap on REAL wins it); the next level loads at about
    // 10 s.
    testing::AppRun Play(const std::vector<std::string>& extra = {},
                         const std::string& seconds = "12") {
        testing::AppLaunch launch;
        launch.args = {"--headless", "--seconds", seconds,
                       "--seed",     "1",         "--data-dir",
                       data(),       "--input",   Write("ba.txt", "at 4 tap RealButton\n")};
        launch.args.insert(launch.args.end(), extra.begin(), extra.end());
        return testing::RunApp(launch);
    }
    // The records of one event name, as that back-end got it.
    std::vector<Json> Received(const std::string& service, const std::string& call,
                               const char* nameKey, const std::string& name) const {
        std::vector<Json> out;
        for (auto& r : Records(service))
            if (r["call"] == call && r["args"][nameKey] == name) out.push_back(r);
        return out;
    }
};

TEST_F(StartUp, BootHandsOverAndEachBackEndRecordsTheLevelEnd) {
    auto run = Play();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;

    // Each level load's interstitial opportunity has its funnel copy too; the level end's is
    // the one with its name.
    auto levelEndCopy = [](std::vector<Json> copies) {
        std::erase_if(copies, [](const Json& r) {
            return r["args"]["parameters"]["EventName"] != "GD_LevelComplete";
        });
        return copies;
    };
    for (const char* name : {"GD_LevelComplete", "GD_EventComplete"}) {
        SCOPED_TRACE(name);
        const bool copy = std::string(name) == "GD_EventComplete";
        auto firebase = Received("firebase", "Event", "name", name);
        auto gameAnalytics = Received("gameanalytics", "DesignEvent", "name", name);
        auto facebook = Received("facebook", "Event", "name", name);
        if (copy) {
            firebase = levelEndCopy(firebase);
            facebook = levelEndCopy(facebook);
            // GameAnalytics gets the name alone: one copy per funnel event.
            const size_t opportunities =
                Received("gameanalytics", "DesignEvent", "name", "AD_INT_OPP").size();
            ASSERT_GE(opportunities, 1u);
            ASSERT_EQ(gameAnalytics.size(), opportunities + 1);
            gameAnalytics.resize(1);
        }
        ASSERT_EQ(firebase.size(), 1u);
        ASSERT_EQ(gameAnalytics.size(), 1u);
        ASSERT_EQ(facebook.size(), 1u);
        // Firebase has every value as text; Facebook the table as the game made it;
        // GameAnalytics the name alone.
        EXPECT_TRUE(firebase[0]["args"]["parameters"]["LevelIndex"].is_string());
        EXPECT_TRUE(facebook[0]["args"]["parameters"]["LevelIndex"].is_number_integer());
        EXPECT_EQ(firebase[0]["args"]["parameters"]["LevelTag"], "Ba");
        EXPECT_FALSE(gameAnalytics[0]["args"].contains("parameters"));
    }
    // Ba's load, its end, Ra's load.
    std::vector<std::string> funnel;
    for (auto& r : Received("firebase", "Event", "name", "GD_EventComplete"))
        funnel.push_back(r["args"]["parameters"]["EventName"]);
    EXPECT_EQ(funnel, (std::vector<std::string>{"AD_INT_OPP", "GD_LevelComplete", "AD_INT_OPP"}));

    // The level end carries the game's progress: the verdict button the tap released (its
    // parent is the level's canvas), the level, and the interstitial opportunity of its load.
    auto levelEnd = Received("firebase", "Event", "name", "GD_LevelComplete");
    ASSERT_EQ(levelEnd.size(), 1u);
    const Json& parameters = levelEnd[0]["args"]["parameters"];
    EXPECT_EQ(parameters["TriggerAction"], "[CachedTrack(Up)]Canvas/RealButton");
    EXPECT_EQ(parameters["LevelIndex"], "0");
    EXPECT_EQ(parameters["LevelTag"], "Ba");
    EXPECT_EQ(parameters["PrevOppLevelIndex"], "0");

    // The hub's start-up stored the first value step without sending it: the only steps sent
    // follow the first ad value, the banner's impression, which then is the last one sent.
    double firstImpression = -1;
    for (auto& r : Records("mediation"))
        if (firstImpression < 0 && r["call"] == "OnImpressionTrackedEvent")
            firstImpression = r["realtime"].get<double>();
    ASSERT_GE(firstImpression, 0);
    for (auto& r : Records("firebase")) {
        if (r["args"].value("name", "").rfind("BC_conv_est_", 0) == 0) {
            EXPECT_GE(r["realtime"].get<double>(), firstImpression) << r;
        }
    }
    EXPECT_EQ(Prefs()["LastSentEstLTV"], "0.001");

    // Attribution starts in production, its token kept out of the records, and the install's
    // attribution (the stand-in's, from its worker thread) becomes the tracker user properties.
    auto starts = Received("attribution", "Start", "environment", "production");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["args"]["appToken"], "<redacted>");
    EXPECT_EQ(starts[0]["args"]["appTokenSet"], true);
    const std::pair<const char*, const char*> trackers[] = {{"BC_Tracker", "stand-in-tracker"},
                                                            {"BC_TrackerName", "Organic"},
                                                            {"BC_UID", "stand-in-device"}};
    for (auto& [name, value] : trackers) {
        SCOPED_TRACE(name);
        // Once from the start-up poll, once more from the service's first change callback.
        auto set = Received("firebase", "UserProperty", "name", name);
        ASSERT_FALSE(set.empty());
        EXPECT_EQ(set.back()["args"]["value"], value);
        EXPECT_FALSE(set.back().contains("sent"));
    }
}

TEST_F(StartUp, EventsWaitForASlowDependencyCheckAndArriveRightAfterIt) {
    // The level ends around 6 s; the check answers at 8 s; the run ends before the next level's
    // load sends events of its own.
    const std::string settings =
        Write("slow.json", R"({ "firebase": { "dependencyCheck": { "seconds": 8 } } })");
    auto run = Play({"--service-settings", settings}, "9.5");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    double answered = -1;
    for (auto& r : Records("firebase"))
        if (r["call"] == "DependencyCheckCompleted") answered = r["realtime"].get<double>();
    ASSERT_GE(answered, 8.0);
    for (const char* service : {"gameanalytics", "facebook", "firebase"}) {
        SCOPED_TRACE(service);
        bool any = false;
        for (auto& r : Records(service)) {
            const bool event =
                r["call"] == "DesignEvent" || r["call"] == "Event" || r["call"] == "Event";
            if (!event) continue;
            any = true;
            EXPECT_GE(r["realtime"].get<double>(), answered) << r.dump();
            EXPECT_LT(r["realtime"].get<double>(), answered + 0.1) << r.dump();
        }
        EXPECT_TRUE(any);
    }
}

// A run that replays a script keeps the same fixed-step clock as one without, so the boot hands
// over on the same frame, and a script timed for the main scene's first frame plays there.
TEST_F(StartUp, AScriptedRunHandsOverOnTheSameFrameAndAPressInItsFirstFrameLands) {
    // Ba's load is the first thing the main scene records, in the frame that built it.
    auto firstLoad = [](const fs::path& records) {
        std::ifstream in(records / "firebase.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            Json r = Json::parse(line);
            if (r["call"] == "Event" && r["args"]["name"] == "AD_INT_OPP")
                return r["realtime"].get<double>();
        }
        return -1.0;
    };
    const std::string plainData = (dir_ / "plain").string();
    testing::AppLaunch plain;
    plain.args = {"--headless", "--seconds", "0.6", "--seed", "1", "--data-dir", plainData};
    auto unscripted = testing::RunApp(plain);
    ASSERT_EQ(unscripted.exitCode, 0) << unscripted.output;
    const double handOver = firstLoad(fs::path(plainData) / "service-records");
    ASSERT_GT(handOver, 0) << unscripted.output;
    ASSERT_LT(handOver, 0.5) << "the boot waited out its deadline";

    // Due just before the next frame starts: the first frame of the main scene.
    const std::string script =
        Write("first.txt", "at " + std::to_string(handOver - 0.001) + " tap VibrateButton\n");
    testing::AppLaunch scripted;
    scripted.args = {"--headless", "--seconds", "0.6",     "--seed", "1",
                     "--data-dir", data(),      "--input", script};
    auto run = testing::RunApp(scripted);
    ASSERT_EQ(run.exitCode, 0) << "the tap found no main scene yet\n" << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    EXPECT_DOUBLE_EQ(firstLoad(dir_ / "data" / "service-records"), handOver);

    testing::AppLaunch prefs;
    prefs.args = {"--print-prefs", "--data-dir", data()};
    auto printed = testing::RunApp(prefs);
    ASSERT_EQ(printed.exitCode, 0) << printed.output;
    EXPECT_NE(printed.output.find("__VIBRATIONKEY__=0\n"), std::string::npos)
        << "the press did not reach the vibration switch\n"
        << printed.output;
}

TEST_F(StartUp, BadServiceSettingsAreReportedAndTheRunGoesOn) {
    const std::string settings = Write("bad.json", R"({ "firebase": { "colour": 1 } })");
    testing::AppLaunch launch;
    launch.args = {"--headless", "--seconds",          "1",     "--data-dir",
                   data(),       "--service-settings", settings};
    auto run = testing::RunApp(launch);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("bad.json: firebase.colour: unknown key"), std::string::npos)
        << run.output;
}

}  // namespace
}  // namespace app
