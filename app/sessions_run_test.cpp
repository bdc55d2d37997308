// Sessions as a player makes them: a script sends the game to the background and back, and the
// stored preferences and the remote-configuration records show which returns were new sessions.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/testing/run_app.h"
#include "app/testing/run_data.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

// One absence to play. `sessions` is compared as the text the preferences hold, and
// `fetchesAfterPause` counts the fetches recorded at 20 s or later, the moment both scripts pause.
struct AwayCase {
    const char* name;
    const char* script;
    const char* sessions;
    size_t fetchesAfterPause;
};

class SessionsRun : public testing::RunDataTest, public ::testing::WithParamInterface<AwayCase> {
protected:
    testing::AppRun Play(const std::string& script) {
        testing::AppLaunch launch;
        // Ninety seconds leaves 9 s after the later resume, at 81 s, for a fetch to be sent and
        // recorded.
        launch.args = {"--headless", "--seconds", "90",
                       "--seed",     "1",         "--data-dir",
                       data(),       "--input",   Write("script.txt", script)};
        return testing::RunApp(launch);
    }
};

// Away from 20 to 81 s is 61 s and gives session count 2 with one more fetch; 20 to 79 s is 59 s
// and gives 1 with none. The limit is thus pinned between 59 and 61 s.
TEST_P(SessionsRun, OnlyALongAbsenceIsANewSessionAndFetchesTheConfigurationAgain) {
    const AwayCase& c = GetParam();
    auto run = Play(c.script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;

    auto prefs = Prefs();
    EXPECT_EQ(prefs["AppSessionCount"], c.sessions);
    // "MM/dd/yyyy HH:mm:ss", digits whatever the locale.
    const std::string date = prefs["LastSessionDate"];
    const std::string shape = "dd/dd/dddd dd:dd:dd";
    // The sizes must agree before the loop, which reads `date` at each index of `shape`.
    ASSERT_EQ(date.size(), shape.size()) << date;
    for (size_t i = 0; i < shape.size(); ++i)
        EXPECT_TRUE(shape[i] == 'd' ? date[i] >= '0' && date[i] <= '9' : date[i] == shape[i])
            << date;

    auto fetches = Calls("remote-config", "Fetch");
    ASSERT_FALSE(fetches.empty()) << "the start-up fetch";
    EXPECT_LT(fetches.front()["realtime"].get<double>(), 20.0);
    size_t afterPause = 0;
    for (auto& f : fetches)
        if (f["realtime"].get<double>() >= 20.0) {
            ++afterPause;
            // A fetch sent while the game was away fails here even when the count comes out right.
            EXPECT_GE(f["realtime"].get<double>(), 81.0) << "sent on the return, not before";
        }
    EXPECT_EQ(afterPause, c.fetchesAfterPause);
}

INSTANTIATE_TEST_SUITE_P(
    Away, SessionsRun,
    ::testing::Values(AwayCase{"SixtyOneSeconds", "at 20 pause\nat 81 resume\n", "2", 1},
                      AwayCase{"FiftyNineSeconds", "at 20 pause\nat 79 resume\n", "1", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
