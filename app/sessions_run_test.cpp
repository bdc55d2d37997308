// Sessions as a player makes them: a script sends the game to the background and back, and the
// stored preferences and the remote-configuration records show which returns were new sessions.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/testing/run_app.h"
#include "app/testing/scratch_dir.h"

namespace app {
namespace {

using Json = nlohmann::json;

struct AwayCase {
    const char* name;
    const char* script;
    const char* sessions;
    size_t fetchesAfterPause;
};

class SessionsRun : public testing::ScratchDirTest, public ::testing::WithParamInterface<AwayCase> {
protected:
    testing::AppRun Play(const std::string& script) {
        testing::AppLaunch launch;
        launch.args = {"--headless", "--seconds", "90",
                       "--seed",     "1",         "--data-dir",
                       data(),       "--input",   Write("script.txt", script)};
        return testing::RunApp(launch);
    }
    std::string data() const { return (dir_ / "data").string(); }
    std::vector<Json> Fetches() const {
        std::vector<Json> out;
        std::ifstream in(dir_ / "data" / "service-records" / "remote-config.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            Json j = Json::parse(line);
            if (j["call"] == "Fetch") out.push_back(j);
        }
        return out;
    }
    std::string Pref(const std::string& key) const {
        testing::AppLaunch launch;
        launch.args = {"--print-prefs", "--data-dir", data()};
        auto run = testing::RunApp(launch);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const std::string prefix = key + "=";
        size_t from = 0;
        while (from < run.output.size()) {
            size_t end = run.output.find('\n', from);
            if (end == std::string::npos) end = run.output.size();
            if (run.output.compare(from, prefix.size(), prefix) == 0)
                return run.output.substr(from + prefix.size(), end - from - prefix.size());
            from = end + 1;
        }
        return "<none>";
    }
};

TEST_P(SessionsRun, OnlyALongAbsenceIsANewSessionAndFetchesTheConfigurationAgain) {
    const AwayCase& c = GetParam();
    auto run = Play(c.script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;

    EXPECT_EQ(Pref("AppSessionCount"), c.sessions);
    // "MM/dd/yyyy HH:mm:ss", digits whatever the locale.
    const std::string date = Pref("LastSessionDate");
    const std::string shape = "dd/dd/dddd dd:dd:dd";
    ASSERT_EQ(date.size(), shape.size()) << date;
    for (size_t i = 0; i < shape.size(); ++i)
        EXPECT_TRUE(shape[i] == 'd' ? date[i] >= '0' && date[i] <= '9' : date[i] == shape[i])
            << date;

    auto fetches = Fetches();
    ASSERT_FALSE(fetches.empty()) << "the start-up fetch";
    EXPECT_LT(fetches.front()["realtime"].get<double>(), 20.0);
    size_t afterPause = 0;
    for (auto& f : fetches)
        if (f["realtime"].get<double>() >= 20.0) {
            ++afterPause;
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
