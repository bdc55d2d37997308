// The ads a person watches in the real game: a script plays IDFather's three levels in a row,
// sits through the placeholder interstitial and the rewarded video of the second chance, and
// the stand-ins' records and the stored preferences show what the ad road made of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/testing/run_app.h"
#include "app/testing/run_data.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

class WatchedAds : public testing::RunDataTest {
protected:
    testing::AppRun Play(const std::string& script, const std::string& seconds) {
        testing::AppLaunch launch;
        launch.args = {"--headless",    "--seconds", seconds,
                       "--seed",        "1",         "--data-dir",
                       data(),          "--input",   Write("script.txt", script),
                       "--level-order", "Ba,Bb,Bc"};
        return testing::RunApp(launch);
    }
    // What the game sent as analytics events, each with its parameters, in order.
    std::vector<Json> Events(const std::string& name) const {
        std::vector<Json> out;
        for (auto& r : Records("firebase"))
            if (r["call"] == "Event" && r["args"]["name"] == name) out.push_back(r);
        return out;
    }
    static std::string Parameter(const Json& event, const char* key) {
        const Json& p = event["args"]["parameters"];
        return p.contains(key) ? p[key].get<std::string>() : std::string("<none>");
    }
};

TEST_F(WatchedAds, AnInterstitialBetweenLevelsAndARewardedSecondChance) {
    // Ba is won at once; Bb (from 10 s) waits until the interstitial gap of 30 s has passed, so
    // Bc's load (43 s) shows the interstitial, which the player closes. Bc is lost, the second
    // chance's rewarded video is watched to its end and closed, and the level starts again.
    auto run = Play(
        "at 4 tap RealButton\n"
        "at 31 tap FakeButton\n"
        "at 37 tap RealButton\n"
        "at 45 tap StandInAdCloseButton\n"
        "at 48 tap RealButton\n"
        "at 51.5 tap RewardedButton\n"
        "at 57.5 tap StandInAdCloseButton\n",
        "62");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;

    auto opportunities = Events("AD_INT_OPP");
    ASSERT_GE(opportunities.size(), 3u);
    EXPECT_EQ(Parameter(opportunities[0], "LevelTag"), "Ba");
    EXPECT_NE(Parameter(opportunities[0], "first"), "<none>");
    std::vector<Json> attributed;
    for (auto& r : Records("attribution"))
        if (r["args"].contains("callbackParameters") &&
            r["args"]["callbackParameters"].contains("status"))
            attributed.push_back(r["args"]["callbackParameters"]);
    ASSERT_GE(attributed.size(), 3u);
    EXPECT_EQ(attributed[0]["LevelTag"], "Ba");
    EXPECT_EQ(attributed[0]["status"], "gapNotReached");
    EXPECT_TRUE(attributed[0].contains("first"));
    EXPECT_EQ(attributed[1]["LevelTag"], "Bb");
    EXPECT_EQ(attributed[1]["status"], "gapNotReached");
    EXPECT_EQ(attributed[2]["LevelTag"], "Bc");
    EXPECT_EQ(attributed[2]["status"], "showed");

    // Bc's load shows the placeholder, the first interstitial of the run.
    EXPECT_EQ(Parameter(opportunities[2], "LevelTag"), "Bc");
    auto shown = Events("AD_INT_EOPP");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Parameter(shown[0], "LevelTag"), "Bc");
    auto started = Events("AD_INT_START_Mopub");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(Parameter(started[0], "ShowOrder"), "1");
    EXPECT_EQ(Parameter(started[0], "FormatIssue"), "0");
    // It stays up until the tap on its close button, and a new interstitial is asked for then.
    auto closed = Events("AD_INT_SHOW_CLOSE_Mopub");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_GE(closed[0]["realtime"].get<double>(), 45.0);
    long dismissedAt = -1;
    bool reloaded = false;
    for (auto& r : Records("mediation")) {
        if (r["call"] == "OnInterstitialDismissedEvent") dismissedAt = r["seq"].get<long>();
        if (dismissedAt >= 0 && r["call"] == "RequestInterstitialAd") reloaded = true;
    }
    EXPECT_GE(dismissedAt, 0);
    EXPECT_TRUE(reloaded) << "no load after the interstitial closed";

    // The rewarded video watched to its end pays the second chance of IDFather.
    auto rewarded = Events("AD_REW_SHOW_REWARD_Mopub");
    ASSERT_EQ(rewarded.size(), 1u);
    EXPECT_EQ(Parameter(rewarded[0], "from"), "IDFather");
    EXPECT_GE(rewarded[0]["realtime"].get<double>(), 57.5);
    EXPECT_TRUE(Events("AD_REW_SHOW_CLOSE_Mopub").empty());
    // The level starts again: Bc's load opportunity comes once more, and no level end.
    ASSERT_EQ(opportunities.size(), 4u);
    EXPECT_EQ(Parameter(opportunities[3], "LevelTag"), "Bc");
    EXPECT_GT(opportunities[3]["seq"].get<long>(), rewarded[0]["seq"].get<long>());
    EXPECT_EQ(Events("GD_LevelComplete").size(), 2u);

    auto prefs = Prefs();
    EXPECT_EQ(prefs["BC_AD_REW_COUNT"], "1");
    EXPECT_EQ(prefs["BC_count_RV"], "1");
    EXPECT_EQ(prefs["BC_count_INT"], "1");
    // 10 for each level load that found an interstitial loaded (Bb, Bc, Bc again; Ba's came
    // before the first fill), 25 for the rewarded video.
    EXPECT_EQ(prefs["AppTrackingAdGoalPoints"], "55");
    const std::string level = prefs["__FISHLEVELSAVEKEY__"];
    EXPECT_EQ(level, "2") << "the stored level is Bc's";

    // The second run's records start afresh.
    std::filesystem::remove_all(dir_ / "data" / "service-records");

    // A second run starts in Bc: lost again, and the rewarded video closed before its
    // countdown ends pays nothing, so the level ends as a failure and the stored level moves on.
    auto second = Play(
        "at 5 tap RealButton\n"
        "at 8.5 tap RewardedButton\n"
        "at 10.5 tap StandInAdCloseButton\n",
        "14");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(second.output.find("[error]"), std::string::npos) << second.output;
    EXPECT_TRUE(Events("AD_REW_SHOW_REWARD_Mopub").empty());
    auto unpaid = Events("AD_REW_SHOW_CLOSE_Mopub");
    ASSERT_EQ(unpaid.size(), 1u);
    EXPECT_EQ(Parameter(unpaid[0], "from"), "IDFather");
    auto ends = Events("GD_LevelComplete");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(Parameter(ends[0], "LevelTag"), "Bc");
    EXPECT_EQ(Parameter(ends[0], "IsSuccess"), "False");
    EXPECT_EQ(Prefs()["__FISHLEVELSAVEKEY__"], "3");
}

}  // namespace
}  // namespace app
