/*
 * Checks that a watch reports undeclared error lines and unmet declarations, and that the listener
 * turns such a verdict into test failures. The first tests write to the log under a watch of their
 * own and read its verdict directly; the ListenerVerdict tests drive a listener by hand and
 * intercept what it reports. The last ones declare assertion breaches with ExpectError, or expect
 * a debug build to die. The program's own watch surrounds each test too, so an error line written
 * outside a nested watch or a matching ExpectError would fail the test itself.
 */
#include "engine/testing/expect_error.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

// Each case runs under its own watch, so the lines it provokes never reach the program's.
TEST(ErrorWatch, VerdictNamesUnexpectedLinesOnceWithTheirCountAndMissingExpectations) {
    ErrorWatch watch;
    Log::Error("stray line");
    Log::Error("stray line");
    Log::Warning("a warning is not held to it");
    {
        // Matching is by substring: "declared" sits in the middle of the first line below and at
        // the start of the second, so both count and seen() is 2.
        ExpectError expected("declared");
        Log::Error("this one was declared, in so many words");
        Log::Error("declared again");
        EXPECT_EQ(expected.seen(), 2);
    }
    // The expectation left the watch's list when its scope closed, so the same word now matches
    // nothing and the line is unexpected.
    Log::Error("declared, but after the scope ended");
    { ExpectError never("never written"); }
    // Unexpected lines come first, in order of first arrival, then the missing expectations. The
    // warning is absent because the sink drops every level but Error.
    EXPECT_EQ(watch.Verdict(),
              (Lines{"unexpected error line (2 times): stray line",
                     "unexpected error line: declared, but after the scope ended",
                     "expected an error line containing \"never written\"; none came"}));
}

TEST(ErrorWatch, InnermostWatchTakesTheLinesAndLinesFromOtherThreadsCount) {
    ErrorWatch outer;
    {
        ErrorWatch inner;
        // The join makes sure the line has arrived while `inner` is still on top of the watch
        // stack and before its verdict is read.
        std::thread([] { Log::Error("from a worker"); }).join();
        EXPECT_EQ(inner.Verdict(), (Lines{"unexpected error line: from a worker"}));
    }
    EXPECT_TRUE(outer.Verdict().empty());
}

// The listener the test programs install: a death-free look at its verdict on a test.
class ListenerVerdict : public ::testing::Test {
protected:
    // Runs `body` between the listener's start and end of a test and returns the failures that
    // the listener reported for it.
    template <typename F>
    Lines FailuresOf(F body) {
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &results);
            const auto& info = *::testing::UnitTest::GetInstance()->current_test_info();
            // The listener's watch goes on top of the program's, so lines from `body` stop there.
            // OnTestEnd has to run before `reporter` is destroyed, or its failures would count
            // against the real test.
            ErrorWatchListener listener;
            listener.OnTestStart(info);
            body();
            listener.OnTestEnd(info);
        }
        Lines out;
        for (int i = 0; i < results.size(); ++i) {
            std::string m = results.GetTestPartResult(i).message();
            // "Failed\n" is 7 characters, so erasing 7 leaves only the verdict's sentence.
            if (m.starts_with("Failed\n")) m.erase(0, 7);
            out.push_back(m);
        }
        return out;
    }
};

TEST_F(ListenerVerdict, UnexpectedErrorLineFailsTheTest) {
    auto failures = FailuresOf([] { Log::Error("nobody declared this"); });
    EXPECT_EQ(failures, (Lines{"unexpected error line: nobody declared this"}));
}

TEST_F(ListenerVerdict, DeclaredErrorLinePasses) {
    auto failures = FailuresOf([] {
        ExpectError expected("declared");
        Log::Error("a declared failure");
    });
    EXPECT_TRUE(failures.empty());
}

TEST_F(ListenerVerdict, DeclaredLineThatNeverCameFailsTheTest) {
    // The expectation dies when the lambda returns, so its miss is already recorded when OnTestEnd
    // reads the verdict.
    auto failures = FailuresOf([] { ExpectError expected("the line that should have come"); });
    EXPECT_EQ(failures, (Lines{"expected an error line containing \"the line that should have "
                               "come\"; none came"}));
}

int Halve(int* value) {
    ENGINE_ASSERT(value != nullptr, -1);
    return *value / 2;
}

struct Thing : Object {
    int n = 7;
};

#ifdef NDEBUG
TEST(EngineAssert, ReleaseBuildLogsTheBreachAndReturnsTheFallback) {
    int v = 8;
    EXPECT_EQ(Halve(&v), 4);
    ExpectError expected("Assertion failed: value != nullptr");
    EXPECT_EQ(Halve(nullptr), -1);
}

TEST(EngineAssert, DeadHandleDereferenceIsABreach) {
    Ref<Thing> ref;
    {
        Thing thing;
        // The handle does not keep `thing` alive: once the block ends it reads as null.
        ref = &thing;
        EXPECT_EQ(ref->n, 7);
    }
    ExpectError expected("Assertion failed: p != nullptr");
    // The operator is called by name so that its null result can be compared; `ref->n` would go on
    // to read through it.
    EXPECT_EQ(ref.operator->(), nullptr);
}
#else
TEST(EngineAssertDeathTest, DebugBuildTraps) {
    // The statement runs in a child process and its error output is matched there, so this
    // process's watch sees no line and no ExpectError is needed.
    EXPECT_DEATH(Halve(nullptr), "Assertion failed: value != nullptr");
}
#endif

}  // namespace
}  // namespace engine::testing
