// A development run: `--dev-services` puts the services' offline twins behind the root, so a
// whole play-through asks no outside service but the remote configuration (and the tracking
// pixel's local page), and the ads answer inside their calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "app/testing/run_app.h"
#include "app/testing/run_data.h"

namespace app {
namespace {

class DevServicesRun : public testing::RunDataTest {};

TEST_F(DevServicesRun, AWonLevelAndBothSecondChancesWriteNoOutsideServiceRecords) {
    // Ba is won. Bb is lost and its second chance taken: the twin's rewarded video rewards in the
    // show and Bb starts again. Lost once more, the second chance is declined and Bb ends as a
    // failure. Had the video closed without reward, Bb would have ended at the first loss and
    // the last two taps would have lost and ended Bc instead.
    testing::AppLaunch launch;
    launch.args = {"--headless",
                   "--seconds",
                   "34",
                   "--seed",
                   "1",
                   "--data-dir",
                   data(),
                   "--level-order",
                   "Ba,Bb,Bc",
                   "--dev-services",
                   "--input",
                   Write("script.txt",
                         "at 4 tap RealButton\n"
                         "at 13 tap RealButton\n"
                         "at 16.5 tap RewardedButton\n"
                         "at 24 tap RealButton\n"
                         "at 27.5 tap NoThanksButton\n")};
    auto run = testing::RunApp(launch);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Services: development twins"), std::string::npos);

    // Only the remote configuration and the pixel page's view wrote records.
    std::set<std::string> written;
    for (auto& entry : std::filesystem::directory_iterator(dir_ / "data" / "service-records"))
        written.insert(entry.path().filename().string());
    EXPECT_EQ(written, (std::set<std::string>{"remote-config.jsonl", "web-view.jsonl"}));
    for (const char* service : {"mediation", "gameanalytics", "firebase", "facebook", "attribution",
                                "crash-reports", "store", "game-services"})
        EXPECT_TRUE(Records(service).empty()) << service;

    // The development hub takes no flag as a parameter: each level end ("IsSuccess") logs its
    // type error, one for the won Ba and one for the declined Bb, and nothing else is an error.
    int levelEnds = 0;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("[error]", 0) != 0) continue;
        EXPECT_EQ(line,
                  "[error] SendEvent - Parameter type must be string, float, double, int, long");
        ++levelEnds;
    }
    EXPECT_EQ(levelEnds, 2) << run.output;

    auto prefs = Prefs();
    EXPECT_EQ(prefs["__FISHLEVELSAVEKEY__"], "2") << "Bc is next: Bb ended once, after the retry";
    EXPECT_EQ(prefs["BC_AD_REW_COUNT"], "1") << "one rewarded video, found ready at once";
}

}  // namespace
}  // namespace app
