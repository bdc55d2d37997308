/*
 * Runs SessionCounter against a set clock and in-memory preferences, mostly from a table of cases.
 * Each case gives what is stored beforehand, the time and a list of steps; the test body plays the
 * steps and compares the stored values, the number of events and the warning. A separate test
 * covers the date form itself, both written and read back, along with texts that must be refused.
 */
#include "services/boot/session_counter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/utc_clock.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"

namespace {

using namespace std::chrono;
using engine::PlayerPrefs;
using engine::UtcClock;
using engine::testing::TestWorld;

// A UTC date on a whole hour. The default of 8 is where the 08:00:00 in most expected dates comes
// from.
UtcClock::TimePoint At(int y, unsigned mo, unsigned d, int h = 8) {
    return sys_days(year(y) / month(mo) / day(d)) + hours(h);
}

// One action of a run; `by` is read for Wait alone.
struct Step {
    enum Kind { Start, Pause, Resume, Wait } kind;
    seconds by{0};
};

// The first fields are the input: an empty storedDate leaves the key unset, as on a first run.
// From `sessions` on they are the expected results, where `date` is the text stored at the end and
// `changes` the number of events raised.
struct SessionCase {
    const char* name;
    std::optional<std::string> storedDate;
    int storedDays;
    UtcClock::TimePoint now;
    std::vector<Step> steps;
    int sessions;
    int days;
    std::string date;
    int changes;
    bool warns;
};

const Step kStart{Step::Start};
const Step kPause{Step::Pause};
const Step kResume{Step::Resume};
Step Wait(seconds by) {
    return {Step::Wait, by};
}

class SessionCounterTest : public ::testing::TestWithParam<SessionCase> {};

TEST_P(SessionCounterTest, CountsSessionsAndDays) {
    const SessionCase& c = GetParam();
    TestWorld w;
    PlayerPrefs::UseInMemory();
    // Clock and stored values must be in place before the first day-count step, which reads both.
    UtcClock::Set(c.now);
    if (c.storedDate) PlayerPrefs::SetString(SessionCounter::kLastSessionDateKey, *c.storedDate);
    PlayerPrefs::SetInt(SessionCounter::kConsecutiveDayCountKey, c.storedDays);
    int changes = 0;
    // Added before the day-count step, which raises nothing by itself: a case without steps
    // expects 0 changes.
    SessionCounter::OnSessionCountChanged().Add([&] { ++changes; });

    // As the root does: the day-count step at its start-up, then the steps of the run.
    SessionCounter::DayCountCalculation();
    for (const Step& s : c.steps) {
        switch (s.kind) {
            case Step::Start:
                SessionCounter::Start();
                break;
            case Step::Pause:
                SessionCounter::HandleApplicationPause(true);
                break;
            case Step::Resume:
                SessionCounter::HandleApplicationPause(false);
                break;
            case Step::Wait:
                UtcClock::Advance(s.by);
                break;
        }
    }

    // The keys are spelled out rather than taken from the class, so a changed key, which would
    // lose the counts players already have, fails here.
    EXPECT_EQ(PlayerPrefs::GetInt("AppSessionCount"), c.sessions);
    EXPECT_EQ(PlayerPrefs::GetInt("ConsecutiveDayCount"), c.days);
    EXPECT_EQ(PlayerPrefs::GetString("LastSessionDate"), c.date);
    EXPECT_EQ(changes, c.changes);
    EXPECT_EQ(w.log().Contains("SessionCounter -> stored date"), c.warns);
}

// The day step runs at start-up and again with each counted session. In TwoSessionsInADayAddOne
// the start-up step turns 0 days into 1 and stores 03/11 08:00:00; the return at 11:00 counts
// session 2 but finds the same date, so both stay. In OneReturnPerPause the first return uses up
// the pause, so the second, another 90 s later, adds nothing. The cases with a replaced date keep
// their 3 days.
const std::vector<SessionCase> kCases = {
    {"FirstRun", std::nullopt, 0, At(2026, 3, 10), {kStart}, 1, 0, "03/10/2026 08:00:00", 1, false},
    {"Resume59sCountsNothing",
     std::nullopt,
     0,
     At(2026, 3, 10),
     {kStart, kPause, Wait(59s), kResume},
     1,
     0,
     "03/10/2026 08:00:00",
     1,
     false},
    {"Resume60sCounts",
     std::nullopt,
     0,
     At(2026, 3, 10),
     {kStart, kPause, Wait(60s), kResume},
     2,
     0,
     "03/10/2026 08:00:00",
     2,
     false},
    {"NoneBeforeStart",
     std::nullopt,
     0,
     At(2026, 3, 10),
     {kPause, Wait(hours(2)), kResume},
     0,
     0,
     "03/10/2026 08:00:00",
     0,
     false},
    {"AReturnWithNoPauseCountsNothing",
     std::nullopt,
     0,
     At(2026, 3, 10),
     {kStart, Wait(hours(2)), kResume},
     1,
     0,
     "03/10/2026 08:00:00",
     1,
     false},
    {"OneReturnPerPause",
     std::nullopt,
     0,
     At(2026, 3, 10),
     {kStart, kPause, Wait(90s), kResume, Wait(90s), kResume},
     2,
     0,
     "03/10/2026 08:00:00",
     2,
     false},
    {"NextDay",
     "03/10/2026 22:15:00",
     4,
     At(2026, 3, 11),
     {kStart},
     1,
     5,
     "03/11/2026 08:00:00",
     1,
     false},
    {"NewMonth",
     "01/31/2026 23:00:00",
     2,
     At(2026, 2, 1),
     {kStart},
     1,
     3,
     "02/01/2026 08:00:00",
     1,
     false},
    {"NewYear",
     "12/31/2026 10:00:00",
     7,
     At(2027, 1, 1),
     {kStart},
     1,
     8,
     "01/01/2027 08:00:00",
     1,
     false},
    {"DaysMissedAddOne",
     "03/05/2026 08:00:00",
     1,
     At(2026, 3, 9),
     {kStart},
     1,
     2,
     "03/09/2026 08:00:00",
     1,
     false},
    {"SameDayAddsNothing",
     "03/11/2026 01:00:00",
     1,
     At(2026, 3, 11),
     {kStart},
     1,
     1,
     "03/11/2026 01:00:00",
     1,
     false},
    {"TwoSessionsInADayAddOne",
     "03/10/2026 08:00:00",
     0,
     At(2026, 3, 11),
     {kStart, kPause, Wait(hours(3)), kResume},
     2,
     1,
     "03/11/2026 08:00:00",
     2,
     false},
    {"UnreadableDateIsReplaced",
     "2026-03-10T08:00:00Z",
     3,
     At(2026, 3, 11),
     {kStart},
     1,
     3,
     "03/11/2026 08:00:00",
     1,
     true},
    {"ImpossibleDateIsReplaced",
     "02/30/2026 08:00:00",
     3,
     At(2026, 3, 11),
     {},
     0,
     3,
     "03/11/2026 08:00:00",
     0,
     true},
};

// The case name becomes part of the test's name, so it must be unique and made of letters and
// digits, without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Sessions, SessionCounterTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SessionCounterDateTest, TheStoredFormReadsBackToTheSecond) {
    // The 678 ms are cut off by FormatDate, not rounded, which is why the time read back is
    // compared with the floor to seconds.
    const UtcClock::TimePoint t = At(2027, 1, 2, 3) + minutes(4) + seconds(5) + milliseconds(678);
    EXPECT_EQ(SessionCounter::FormatDate(t), "01/02/2027 03:04:05");
    const auto back = SessionCounter::ParseDate("01/02/2027 03:04:05");
    ASSERT_TRUE(back.time);
    EXPECT_EQ(*back.time, floor<seconds>(t));
    // The texts fail at different checks: the unpadded date and the trailing space at the length
    // of 19, "0a" at the digits, hour 24 at the time bounds and month 13 at the calendar check.
    for (const char* bad : {"", "None", "1/2/2027 03:04:05", "01/02/2027 24:00:00",
                            "01/02/2027 03:04:05 ", "0a/02/2027 03:04:05", "13/01/2027 00:00:00"})
        EXPECT_FALSE(SessionCounter::ParseDate(bad).time) << bad;
}

}  // namespace
