/*
 * Checks filtering by level, sink order, captures, console output and behaviour under many writing
 * threads. Tests write through the Log helpers and read the lines back from a LogCapture, a sink
 * of their own or captured stderr. Level and console switch belong to the whole process, so the
 * fixture sets both before and after each test. Where a test writes error lines, it declares an
 * ExpectError first.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <latch>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/expect_error.h"

namespace engine {
namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Log::SetMinimumLevel(LogLevel::Debug);
    }
    // Runs even when a failed ASSERT ends the test early, so a raised minimum can't hide lines
    // from the next test.
    void TearDown() override {
        Log::SetConsole(false);
        Log::SetMinimumLevel(LogLevel::Debug);
    }
};

void WriteOneOfEach() {
    Log::Debug("d {}", 1);
    Log::Info("i {}", 2);
    Log::Warning("w {}", 3);
    Log::Error("e {}", 4);
}

TEST_F(LogTest, MinimumLevelDropsLowerLines) {
    struct Case {
        LogLevel minimum;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {LogLevel::Debug, {"d 1", "i 2", "w 3", "e 4"}},
        {LogLevel::Info, {"i 2", "w 3", "e 4"}},
        {LogLevel::Warning, {"w 3", "e 4"}},
        {LogLevel::Error, {"e 4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(LogLevelName(c.minimum));
        // Made anew in each round, because the error line passes at all four minimum levels.
        testing::ExpectError expected("e 4");
        LogCapture log;
        Log::SetMinimumLevel(c.minimum);
        WriteOneOfEach();
        std::vector<std::string> texts;
        for (const auto& line : log.Lines()) {
            texts.push_back(line.text);
            EXPECT_GE(line.level, c.minimum);
        }
        EXPECT_EQ(texts, c.expected);
    }
}

TEST_F(LogTest, EachHelperWritesItsLevel) {
    LogCapture log;
    testing::ExpectError expected("e 4");
    WriteOneOfEach();
    auto lines = log.Lines();
    // Must stop the test on failure, as the lines are indexed below.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].level, LogLevel::Debug);
    EXPECT_EQ(lines[1].level, LogLevel::Info);
    EXPECT_EQ(lines[2].level, LogLevel::Warning);
    EXPECT_EQ(lines[3].level, LogLevel::Error);
    EXPECT_STREQ(LogLevelName(LogLevel::Warning), "warning");
}

TEST_F(LogTest, SinksGetLinesInOrderUntilRemoved) {
    std::vector<std::string> a, b;
    int ia = Log::AddSink([&](LogLevel, const std::string& t) { a.push_back(t); });
    int ib = Log::AddSink([&](LogLevel, const std::string& t) { b.push_back(t); });
    EXPECT_NE(ia, ib);
    Log::Info("one");
    Log::Info("two");
    Log::RemoveSink(ia);
    Log::RemoveSink(ia);      // twice is harmless
    Log::RemoveSink(123456);  // so is an id never given
    Log::Info("three");
    // Both sinks write to local vectors, so they must be removed before the function returns.
    Log::RemoveSink(ib);
    Log::Info("four");
    EXPECT_EQ(a, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(b, (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(LogTest, CapturesNestAndCountSubstrings) {
    LogCapture outer;
    Log::Info("level 3 loaded");
    {
        LogCapture inner;
        Log::Warning("level 4 loaded");
        Log::Warning("level 4 failed");
        EXPECT_EQ(inner.Count("level 4"), 2);
        EXPECT_EQ(inner.Count("level 3"), 0);
        EXPECT_TRUE(inner.Contains("failed"));
        // Clears the inner capture alone; the outer one keeps its own copies, as the count of four
        // below shows.
        inner.Clear();
        EXPECT_TRUE(inner.Lines().empty());
    }
    Log::Info("after");
    // Counts lines from both levels of nesting: "level 3 loaded" and "level 4 loaded".
    EXPECT_EQ(outer.Count("loaded"), 2);
    EXPECT_EQ(outer.Lines().size(), 4u);
    EXPECT_FALSE(outer.Contains("absent"));
}

TEST_F(LogTest, ConsoleWritesLevelAndTextToStderrWhenOn) {
    ::testing::internal::CaptureStderr();
    Log::SetConsole(true);
    Log::Warning("hello {}", "there");
    Log::SetMinimumLevel(LogLevel::Error);
    Log::Info("below the minimum");
    Log::SetConsole(false);
    testing::ExpectError expected("console off");
    // An error passes the raised minimum, so only the console switch can keep it off stderr. The
    // info line above is the reverse case, stopped by the minimum while the console was on.
    Log::Error("console off");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[warning] hello there\n");
}

// The sink below is deliberately not thread-safe and writes a character at a time: it only comes
// out whole if the log hands it one line at a time.
TEST_F(LogTest, ManyThreadsLoseNoLineAndNeverInterleave) {
    constexpr int kThreads = 8;
    constexpr int kLines = 1000;
    std::string text;
    int sink = Log::AddSink([&](LogLevel, const std::string& line) {
        for (char c : line) {
            text.push_back(c);
            // Giving way in the middle of a line invites another thread in, so a missing lock
            // would show up as mixed text.
            if (c == ' ') std::this_thread::yield();
        }
        text.push_back('\n');
    });
    LogCapture capture;

    testing::ExpectError expected(" end");
    // Holds the writers back until all eight have started, so that they compete from the first
    // line.
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &start] {
            start.arrive_and_wait();
            for (int i = 0; i < kLines; ++i) {
                if (i % 2) Log::Info("thread {} line {} end", t, i);
                else Log::Error("thread {} line {} end", t, i);
            }
        });
    }
    for (auto& th : threads) th.join();
    Log::RemoveSink(sink);

    // Holds, for each thread, the line number it should show next; a lost, repeated or reordered
    // line breaks the match.
    std::vector<int> next(kThreads, 0);
    std::istringstream in(text);
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        ++count;
        int t = -1, i = -1;
        char tail[8] = {};
        // Three conversions must succeed, so a line cut short or mixed with another fails here,
        // before t is used as an index.
        ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d %3s", &t, &i, tail), 3) << line;
        ASSERT_STREQ(tail, "end") << line;
        ASSERT_TRUE(t >= 0 && t < kThreads) << line;
        // Lines of one thread keep the order that thread wrote them in.
        ASSERT_EQ(i, next[t]) << line;
        ++next[t];
    }
    // 8 threads of 1000 lines make 8000, and both the plain sink and the capture must have them
    // all.
    EXPECT_EQ(count, kThreads * kLines);
    EXPECT_EQ(capture.Count(" end"), kThreads * kLines);
}

TEST_F(LogTest, SinksComeAndGoWhileOtherThreadsWrite) {
    constexpr int kThreads = 4;
    constexpr int kLines = 2000;
    // Registered before the writers start and kept to the end, so it must see every busy line
    // whatever other sinks do.
    LogCapture all;
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < kLines; ++i) Log::Debug("busy {}", i);
        });
    }
    std::thread churn([&] {
        while (!done) {
            // Adds a sink and removes it again on each turn, changing the sink map while the
            // writers use it.
            LogCapture passing;
            Log::Info("churn");
        }
    });
    for (auto& th : threads) th.join();
    // Set only after the writers are joined, so sinks can keep coming and going for as long as
    // lines are written.
    done = true;
    churn.join();
    // 4 threads of 2000 lines make 8000; the "churn" lines don't contain the text and aren't
    // counted.
    EXPECT_EQ(all.Count("busy "), kThreads * kLines);
}

}  // namespace
}  // namespace engine
