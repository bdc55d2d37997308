// The real game, playing a scripted session on one data folder, killed with SIGKILL at random
// moments. After every kill the store opens as it is, the saved level has not gone back, and
// every change the game had committed is there (the change in flight may or may not be).
//
// BRAMBLE_KILLS sets the number of kills (default 20), BRAMBLE_KILL_SEED the random seed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "app/testing/run_app.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"

namespace app {
namespace {

namespace fs = std::filesystem;

const char* const kLevel = "__FISHLEVELSAVEKEY__";

long EnvNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    return end && *end == '\0' ? n : fallback;
}

// A session that keeps playing: the stamp buttons and the popups' answers, over and over.
std::string SessionScript() {
    std::string script;
    const char* taps[] = {"RealButton", "NoThanksButton", "FakeButton", "NoThanksButton"};
    // Headless frames are fast: a second of real time plays several minutes of the game clock.
    for (int i = 0; i < 20000; ++i)
        script += "at " + std::to_string(0.5 + i * 0.25) + " tap " + taps[i % 4] + "\n";
    return script;
}

using Values = std::map<std::string, std::string>;  // key -> "type:value"

Values Stored(const std::string& path, engine::LogCapture& log) {
    Values out;
    auto store = engine::PrefsStore::Open(path);
    EXPECT_FALSE(store->in_memory()) << "the store did not open";
    for (const auto& e : store->All()) out[e.key] = std::to_string(int(e.type)) + ":" + e.value;
    (void)log;
    return out;
}

std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            ++i;
            out += s[i] == 'n' ? '\n' : s[i] == 's' ? ' ' : s[i];
        } else {
            out += s[i];
        }
    }
    return out;
}

// What the store must hold after a run: per key, the value of the last committed change, or of
// the change in flight when the kill came. The trace has "W <key> <type:value>" or "W <key> -"
// (deleted) lines for each change of a write, then "C" once it is committed.
struct Expectation {
    std::map<std::string, std::optional<std::string>> committed;
    std::map<std::string, std::optional<std::string>> inFlight;
};

Expectation ReadTrace(const std::string& file) {
    Expectation e;
    std::ifstream in(file);
    std::string line;
    std::map<std::string, std::optional<std::string>> pending;
    while (std::getline(in, line)) {
        if (line == "C") {
            for (auto& [k, v] : pending) e.committed[k] = v;
            pending.clear();
        } else if (line.rfind("W ", 0) == 0) {
            auto space = line.find(' ', 2);
            if (space == std::string::npos) continue;  // torn by the kill
            std::string key = Unescape(line.substr(2, space - 2));
            std::string value = line.substr(space + 1);
            pending[key] = value == "-" ? std::nullopt : std::optional(Unescape(value));
        }
    }
    e.inFlight = pending;
    return e;
}

TEST(KillTest, SavedProgressSurvivesSigkillAtRandomMoments) {
    const long kills = EnvNumber("BRAMBLE_KILLS", 20);
    const long seed = EnvNumber("BRAMBLE_KILL_SEED", 20261227);
    std::mt19937 random(static_cast<unsigned>(seed));
    std::uniform_int_distribution<int> delayMs(50, 1500);

    std::string tmpl = (fs::temp_directory_path() / "app-kill-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    const std::string data = (dir / "data").string();
    const std::string prefs = data + "/prefs.db";
    const std::string script = (dir / "session.txt").string();
    std::ofstream(script) << SessionScript();

    engine::Log::SetConsole(false);
    Values before;
    int bestLevel = 0;
    int levelsGained = 0;
    int committedChecked = 0;
    for (long k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k + 1) + " of " + std::to_string(kills) +
                     " (BRAMBLE_KILL_SEED=" + std::to_string(seed) + ")");
        const std::string trace = (dir / ("trace-" + std::to_string(k))).string();
        testing::AppLaunch launch;
        launch.args = {"--headless", "--seconds", "5000", "--data-dir", data, "--input", script};
        launch.env = {{"BRAMBLE_PREFS_TRACE", trace}};
        const std::string log = (dir / ("run-" + std::to_string(k) + ".log")).string();
        const int pid = testing::StartApp(launch, log);
        ASSERT_GT(pid, 0);
        const int wait = delayMs(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the app ended on its own before the kill";
        kill(pid, SIGKILL);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));

        engine::LogCapture capture;
        Values after = Stored(prefs, capture);
        for (const auto& line : capture.Lines())
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
        for (const auto& entry : fs::directory_iterator(data))
            EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos)
                << entry.path();

        // Every committed change is there; a change in flight may have landed or not.
        Expectation e = ReadTrace(trace);
        for (const auto& [key, value] : e.committed) {
            auto got = after.find(key);
            std::optional<std::string> stored =
                got == after.end() ? std::nullopt : std::optional(got->second);
            auto flying = e.inFlight.find(key);
            const bool ok =
                stored == value || (flying != e.inFlight.end() && stored == flying->second);
            EXPECT_TRUE(ok) << key << ": committed " << value.value_or("(deleted)") << ", stored "
                            << stored.value_or("(absent)");
            ++committedChecked;
        }
        // Keys the run did not touch are as they were.
        for (const auto& [key, value] : before) {
            if (e.committed.count(key) || e.inFlight.count(key)) continue;
            EXPECT_EQ(after.count(key) ? after[key] : "(absent)", value) << key;
        }

        int level = 0;
        if (auto it = after.find(kLevel); it != after.end())
            level = std::stoi(it->second.substr(it->second.find(':') + 1));
        EXPECT_GE(level, bestLevel) << "the saved level went back";
        levelsGained += level - bestLevel;
        bestLevel = std::max(bestLevel, level);
        before = after;
    }
    std::printf("kill test: %ld kills (seed %ld), %d committed values checked, saved level %d\n",
                kills, seed, committedChecked, bestLevel);
    // The session really played: without level ends the test would check nothing that matters.
    EXPECT_GT(levelsGained, 0);
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace app
