// --realtime: a headless run keeps to the wall clock while its game clock stays fixed-step.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/testing/run_app.h"
#include "app/testing/scratch_dir.h"

namespace app {
namespace {

using testing::AppLaunch;
using testing::RunApp;

// Launches the game with RunApp and times each run from outside on a steady clock. Two argument
// sets are run without and then with --realtime: the frame count and game time must come out
// equal, and only the paced run has a minimum wall time. The runs go one after another on the same
// scratch data folder. A separate check looks for the option in the help text.
class Realtime : public testing::ScratchDirTest {};

TEST_F(Realtime, ARunTakesItsGameTimeOnTheWallClock) {
    const std::string data = (dir_ / "data").string();
    const std::string input = Write("input.txt", "at 0.2 down 10 10\nat 0.3 up 10 10\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    // The plain headless loop, and the one that replays input.
    const std::vector<Case> cases = {
        {"headless", {"--headless", "--seconds", "1.5", "--dt", "0.05"}},
        {"with input", {"--headless", "--seconds", "1.5", "--dt", "0.05", "--input", input}},
    };
    // 1.5 s in steps of 0.05 s is 30 frames, expected of all four runs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool realtime : {false, true}) {
            SCOPED_TRACE(realtime ? "--realtime" : "as fast as it goes");
            AppLaunch launch;
            launch.args = c.args;
            launch.args.insert(launch.args.end(), {"--data-dir", data, "--seed", "1"});
            if (realtime) launch.args.push_back("--realtime");
            auto start = std::chrono::steady_clock::now();
            auto run = RunApp(launch);
            double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            EXPECT_EQ(run.exitCode, 0) << run.output;
            // The same frames of the same length either way.
            EXPECT_NE(run.output.find("30 frames, 1.50 s"), std::string::npos) << run.output;
            if (realtime) {
                // Only a lower bound: the measured time includes start-up and exit, which can
                // lengthen a run but not shorten it. The unpaced run gets no limit, since a loaded
                // machine could make it slow too.
                EXPECT_GE(wall, 1.5);
            }
        }
    }
}

TEST_F(Realtime, IsInTheHelp) {
    AppLaunch launch;
    launch.args = {"--help"};
    auto run = RunApp(launch);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("--realtime"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace app
