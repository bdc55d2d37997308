/*
 * Checks the clock against world steps made by hand and against the machine's own system clock.
 * Where only the world moves time the results are exact or nearly so; where the system clock takes
 * part, a difference of up to 5000 ms is allowed, which leaves room for a slow run between two
 * readings. The last two tests cover the text form, first both ways and then with input Parse must
 * refuse.
 */
#include "engine/core/utc_clock.h"

#include <gtest/gtest.h>

#include "engine/testing/test_world.h"

namespace engine {
namespace {

using namespace std::chrono;
using engine::testing::TestWorld;

UtcClock::TimePoint At(int y, unsigned mo, unsigned d, int h, int mi, int s, int ms = 0) {
    return sys_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) + seconds(s) +
           milliseconds(ms);
}

TEST(UtcClockTest, EngineSourceFollowsTheStepsOfTheRealTimeClock) {
    TestWorld w(0.5);
    const auto start = At(2026, 12, 28, 2, 0, 0);
    UtcClock::Set(start);
    w.StepSeconds(61);
    EXPECT_EQ(UtcClock::Now() - start, seconds(61));
    // The game's time scale leaves the date alone.
    engine::Time::set_timeScale(0);
    w.StepSeconds(1);
    EXPECT_EQ(UtcClock::Now() - start, seconds(62));
}

TEST(UtcClockTest, EngineSourceStartsFromTheSystemClock) {
    TestWorld w;
    const auto before = time_point_cast<milliseconds>(system_clock::now());
    const auto first = UtcClock::Now();
    EXPECT_LE(abs((first - before).count()), 5000);
    w.StepSeconds(10);
    EXPECT_NEAR(duration<double>(UtcClock::Now() - first).count(), 10.0, 0.02);
}

TEST(UtcClockTest, WallSourceReadsTheSystemClockAndKeepsWhatItWasSetTo) {
    TestWorld w;
    UtcClock::UseSource(UtcClock::Source::Wall);
    const auto system = time_point_cast<milliseconds>(system_clock::now());
    EXPECT_LE(abs((UtcClock::Now() - system).count()), 5000);
    // Frames do not move the wall clock; only real time does.
    w.StepSeconds(100);
    EXPECT_LE(abs((UtcClock::Now() - system).count()), 5000);
    UtcClock::Set(At(2030, 1, 1, 0, 0, 0));
    // 25 hours crosses midnight, so day and hour both change: 2030-01-01 00:00 becomes 2030-01-02
    // 01:00.
    UtcClock::Advance(hours(25));
    EXPECT_LE(abs((UtcClock::Now() - At(2030, 1, 2, 1, 0, 0)).count()), 5000);
}

TEST(UtcClockTest, SwitchingSourceKeepsTheReading) {
    TestWorld w;
    UtcClock::Set(At(2001, 2, 3, 4, 5, 6));
    // Each switch has to rebuild the new source's base from the old reading; without that, this
    // one would jump to today's date.
    UtcClock::UseSource(UtcClock::Source::Wall);
    EXPECT_LE(abs((UtcClock::Now() - At(2001, 2, 3, 4, 5, 6)).count()), 5000);
    UtcClock::UseSource(UtcClock::Source::Engine);
    EXPECT_LE(abs((UtcClock::Now() - At(2001, 2, 3, 4, 5, 6)).count()), 5000);
}

TEST(UtcClockTest, TheResetGoesBackToTheEngineSource) {
    {
        // The inner scope ends the first world before the second is made, and the 1999 date must
        // not carry over.
        TestWorld w;
        UtcClock::UseSource(UtcClock::Source::Wall);
        UtcClock::Set(At(1999, 1, 1, 0, 0, 0));
    }
    TestWorld w;
    EXPECT_EQ(UtcClock::source(), UtcClock::Source::Engine);
    EXPECT_GT(UtcClock::Now(), At(2020, 1, 1, 0, 0, 0));
}

TEST(UtcClockTest, FormatAndParseRoundTrip) {
    // The cases cover no fraction, a fraction padded with zeros (7 ms is .007), the last
    // millisecond of a leap day and the epoch itself.
    const struct {
        UtcClock::TimePoint t;
        const char* text;
    } cases[] = {
        {At(2026, 12, 28, 2, 12, 40), "2026-12-28T02:12:40Z"},
        {At(2026, 12, 28, 2, 12, 40, 7), "2026-12-28T02:12:40.007Z"},
        {At(2024, 2, 29, 23, 59, 59, 999), "2024-02-29T23:59:59.999Z"},
        {At(1970, 1, 1, 0, 0, 0), "1970-01-01T00:00:00Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtcClock::Format(c.t), c.text);
        auto parsed = UtcClock::Parse(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.t) << c.text;
    }
}

TEST(UtcClockTest, ParseRefusesAnythingButItsOwnForm) {
    // The fourth text lacks only its Z and is 19 characters long, the fifth has one character
    // after the Z, 2025 has no 29 February, and .5 is short of the three digits a fraction needs.
    for (const char* text :
         {"", "garbage", "2026-12-28", "2026-12-28T02:12:40", "2026-12-28T02:12:40Zx",
          "2026-13-01T00:00:00Z", "2025-02-29T00:00:00Z", "2026-12-28T24:00:00Z",
          "2026-12-28T02:60:00Z", "2026-12-28 02:12:40Z", "2026-12-28T02:12:40.5Z",
          "12/28/2026 02:12:40"})
        EXPECT_FALSE(UtcClock::Parse(text)) << text;
}

}  // namespace
}  // namespace engine
