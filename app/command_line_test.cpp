// The executable's command line, case by case: what it refuses, what it says, what it leaves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/testing/run_app.h"
#include "app/testing/scratch_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using testing::AppLaunch;
using testing::RunApp;

// Supplies dir_ and Write() through the scratch-directory fixture. The cases add no set-up of
// their own.
class CommandLine : public testing::ScratchDirTest {};

// One table drives the whole test, and its rows run in order within one scratch directory. Rows
// that pass `data` therefore start from whatever preferences and records the earlier rows left
// there, so a new row that needs a clean store must name a folder of its own.
TEST_F(CommandLine, Cases) {
    const std::string data = (dir_ / "data").string();
    const std::string folder = dir_.string();
    // Both taps fall due before the 0.5 s at which the row using this script stops, so the run has
    // met both misses by its end and exits with 3.
    const std::string misses =
        Write("misses.txt", "at 0.1 tap NoSuchThing\nat 0.2 tap Nothing/Here\n");
    // Only the name is made here, not the folder. The --print-prefs row points at it, and the
    // check after the loop needs it to be still absent, so no other row may use it.
    const std::string fresh = (dir_ / "fresh").string();
    // Exit code 2 is a refused command line, 1 a run that could not do its job, 3 a run whose taps
    // found nothing, and 0 success. Every text in `says` has to appear in the output, and `env`
    // may be left out of a row.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::vector<std::string> says;
        std::map<std::string, std::string> env = {};
    };
    // Limits are probed one step past the edge: 86401 against 86400, 10000001 against 10000000,
    // 4294967296 against the largest 32-bit value. Rows refused while parsing need no --data-dir,
    // because main returns before it makes a folder. A bad level order is found only after the
    // store is open, so those rows pass one. The row that expects the "Data folder:" line must
    // leave --data-dir out, since main logs it only for a default folder, here steered by
    // XDG_DATA_HOME.
    const std::vector<Case> cases = {
        {"seconds nan", {"--headless", "--seconds", "nan"}, 2, {"--seconds needs"}},
        {"seconds inf", {"--headless", "--seconds", "inf"}, 2, {"--seconds needs"}},
        {"seconds past the maximum", {"--headless", "--seconds", "86401"}, 2, {"at most 86400"}},
        {"seconds negative", {"--headless", "--seconds", "-1"}, 2, {"--seconds needs"}},
        {"seconds with junk", {"--headless", "--seconds", "2x"}, 2, {"got '2x'"}},
        {"dt zero", {"--headless", "--dt", "0"}, 2, {"--dt needs", "above 0"}},
        {"dt nan", {"--headless", "--dt", "nan"}, 2, {"--dt needs"}},
        {"dt past the maximum", {"--headless", "--dt", "1.5"}, 2, {"at most 1"}},
        {"frames fractional", {"--headless", "--frames", "1.5"}, 2, {"whole number"}},
        {"frames in exponent form", {"--headless", "--frames", "1e3"}, 2, {"whole number"}},
        {"frames negative", {"--headless", "--frames", "-3"}, 2, {"whole number"}},
        {"frames past the maximum", {"--headless", "--frames", "10000001"}, 2, {"10000000"}},
        {"frames past long", {"--headless", "--frames", "99999999999999999999"}, 2, {"--frames"}},
        {"input is a folder", {"--headless", "--input", folder}, 2, {"is a folder"}},
        {"scene is a folder", {"--headless", "--scene", folder}, 2, {"is a folder"}},
        {"missing value", {"--headless", "--seconds"}, 2, {"--seconds needs"}},
        {"unknown option", {"--fast"}, 2, {"unknown option '--fast'"}},
        {"seed given",
         {"--headless", "--frames", "1", "--seed", "4242", "--data-dir", data},
         0,
         {"Random seed 4242\n"}},
        {"seed from the clock",
         {"--headless", "--frames", "1", "--data-dir", data},
         0,
         {"(from the clock; --seed repeats this run)"}},
        {"seed negative", {"--headless", "--seed", "-1"}, 2, {"--seed needs a whole number"}},
        {"seed past 32 bits", {"--headless", "--seed", "4294967296"}, 2, {"--seed needs"}},
        {"taps that find nothing",
         {"--headless", "--input", misses, "--seconds", "0.5", "--data-dir", data},
         3,
         {"line 1: no active object matches 'NoSuchThing'",
          "line 2: no active object matches 'Nothing/Here'", "2 tap line(s) found nothing"}},
        {"level order with a code that is no level",
         {"--headless", "--frames", "1", "--level-order", "Ba,bb", "--data-dir", data},
         2,
         {"--level-order: not a list of level codes"}},
        {"level order with an empty code",
         {"--headless", "--frames", "1", "--level-order", "Ba,,Bc", "--data-dir", data},
         2,
         {"--level-order: not a list of level codes"}},
        {"level order missing", {"--headless", "--level-order"}, 2, {"--level-order needs"}},
        {"deep link missing", {"--headless", "--deep-link"}, 2, {"--deep-link needs a link"}},
        {"opened by a deep link",
         {"--headless", "--frames", "2", "--deep-link", "bramble://promo?{a},{b}", "--data-dir",
          data},
         0,
         {"2 frames"}},
        {"print-prefs without a store",
         {"--print-prefs", "--data-dir", fresh},
         1,
         {"no stored preferences", fresh}},
        {"window without a display",
         {"--frames", "1", "--data-dir", data},
         1,
         {"no display found", "--headless"}},
        {"headless names its data folder",
         {"--headless", "--frames", "2"},
         0,
         {"Data folder: " + folder + "/xdg/bramble"},
         {{"XDG_DATA_HOME", folder + "/xdg"}}},
        {"a good headless run",
         {"--headless", "--frames", "3", "--dt", "0.5", "--data-dir", data},
         0,
         {"3 frames"}},
    };
    for (const auto& c : cases) {
        // The expectations below don't stop the loop, so a failure has to carry the name of its
        // row.
        SCOPED_TRACE(c.name);
        AppLaunch launch;
        launch.args = c.args;
        launch.env = c.env;
        auto run = RunApp(launch);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        // A plain substring search: order and surrounding words don't matter. "at most 86400" is
        // found inside "--seconds needs a number of seconds from 0 and at most 86400, got
        // '86401'".
        for (const auto& text : c.says)
            EXPECT_NE(run.output.find(text), std::string::npos) << "missing: " << text << "\n"
                                                                << run.output;
    }
    // Listing a folder without a store created nothing.
    EXPECT_FALSE(fs::exists(fresh));
}

}  // namespace
}  // namespace app
