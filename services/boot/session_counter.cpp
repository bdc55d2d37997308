/*
 * Keeps the session count, the day count and the date of the last counted day in PlayerPrefs, and
 * the pause moment, the started flag and the event in one static State. Start and a long enough
 * return from a pause both go through SetSessionCount, which runs DayCountCalculation before it
 * raises the event. The day step reads the stored date with ParseDate and writes it with
 * FormatDate, so those two must keep to the same form.
 */
#include "services/boot/session_counter.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/prefs/player_prefs.h"

namespace {

using namespace std::chrono;

// An empty pauseTime means that no pause is waiting for its return. None of this is stored, so a
// restart forgets an open pause.
struct State {
    std::optional<engine::UtcClock::TimePoint> pauseTime;
    bool started = false;
    engine::Event<> sessionCountChanged;
};

State& St() {
    static State s;
    return s;
}

// Clear drops the handlers too, so subscribers have to add themselves again after a reset. The
// stored counts are not touched here.
ENGINE_STATIC_RESET([] {
    St().pauseTime.reset();
    St().started = false;
    St().sessionCountChanged.Clear();
});

// A fixed-width run of digits at `at`; false when any of them is not a digit.
bool ReadField(std::string_view text, std::size_t at, std::size_t width, int& out) {
    if (at + width > text.size()) return false;
    // Needed besides from_chars, which takes a leading minus: "-1" would otherwise pass as a
    // two-digit field.
    for (std::size_t i = at; i < at + width; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    auto [end, ec] = std::from_chars(text.data() + at, text.data() + at + width, out);
    return ec == std::errc{} && end == text.data() + at + width;
}

}  // namespace

int SessionCounter::SessionCount() {
    return engine::PlayerPrefs::GetInt(kSessionCountKey, 0);
}

// The event comes last, so a handler that reads the day count sees today's value. It is raised
// even when the value is the one already stored.
void SessionCounter::SetSessionCount(int value) {
    engine::PlayerPrefs::SetInt(kSessionCountKey, value);
    DayCountCalculation();
    St().sessionCountChanged.Raise();
}

std::string SessionCounter::LastSessionDate() {
    return engine::PlayerPrefs::GetString(kLastSessionDateKey, kNoDate);
}

void SessionCounter::SetLastSessionDate(const std::string& value) {
    engine::PlayerPrefs::SetString(kLastSessionDateKey, value);
}

int SessionCounter::ConsecutiveDayCount() {
    return engine::PlayerPrefs::GetInt(kConsecutiveDayCountKey, 0);
}

void SessionCounter::SetConsecutiveDayCount(int value) {
    engine::PlayerPrefs::SetInt(kConsecutiveDayCountKey, value);
}

// Adds at most one day per call, however many were missed, and never lowers the count. With
// 03/10/2026 22:15:00 stored and 03/11 08:00 now, the dates differ although less than 24 hours
// passed, so 4 becomes 5. On the same date, or with the clock set back, nothing changes.
void SessionCounter::DayCountCalculation() {
    const auto now = engine::UtcClock::Now();
    if (LastSessionDate() == kNoDate) SetLastSessionDate(FormatDate(now));
    const auto parsed = ParseDate(LastSessionDate());
    if (!parsed.time) {
        engine::Log::Warning("SessionCounter -> {}", parsed.error);
        // An unreadable date costs no counted days: the count stays and the next day is measured
        // from now.
        SetLastSessionDate(FormatDate(now));
        return;
    }
    // Whole calendar dates, so that a new month or year counts like any other later day.
    if (floor<days>(now) > floor<days>(*parsed.time)) {
        SetConsecutiveDayCount(ConsecutiveDayCount() + 1);
        SetLastSessionDate(FormatDate(now));
    }
}

void SessionCounter::Start() {
    St().started = true;
    SetSessionCount(SessionCount() + 1);
}

void SessionCounter::HandleApplicationPause(bool paused) {
    auto& s = St();
    if (paused) {
        s.pauseTime = engine::UtcClock::Now();
        return;
    }
    // A return with no pause before it (a window's first focus) is no new session.
    if (!s.started || !s.pauseTime) return;
    const auto away = engine::UtcClock::Now() - *s.pauseTime;
    // Cleared even when the time away was too short, so one pause gives at most one session.
    s.pauseTime.reset();
    if (away >= seconds(60)) SetSessionCount(SessionCount() + 1);
}

bool SessionCounter::IsStarted() {
    return St().started;
}

engine::Event<>& SessionCounter::OnSessionCountChanged() {
    return St().sessionCountChanged;
}

std::string SessionCounter::FormatDate(engine::UtcClock::TimePoint t) {
    const auto day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss hms{floor<seconds>(t - day)};
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", unsigned(ymd.month()),
                       unsigned(ymd.day()), int(ymd.year()), hms.hours().count(),
                       hms.minutes().count(), hms.seconds().count());
}

SessionCounter::ParseResult SessionCounter::ParseDate(std::string_view text) {
    auto fail = [&] {
        return ParseResult{std::nullopt,
                           fmt::format("stored date '{}' is not in the form MM/dd/yyyy HH:mm:ss; "
                                       "replaced by now",
                                       text)};
    };
    // MM/dd/yyyy HH:mm:ss
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return fail();
    int mo = 0, d = 0, y = 0, h = 0, mi = 0, sec = 0;
    if (!ReadField(text, 0, 2, mo) || !ReadField(text, 3, 2, d) || !ReadField(text, 6, 4, y) ||
        !ReadField(text, 11, 2, h) || !ReadField(text, 14, 2, mi) || !ReadField(text, 17, 2, sec))
        return fail();
    const year_month_day ymd{year{y}, month{unsigned(mo)}, day{unsigned(d)}};
    // ok() refuses dates such as 02/30, which sys_days would otherwise turn into March 2.
    // ReadField yields no negative numbers, so the time needs upper bounds only.
    if (!ymd.ok() || h > 23 || mi > 59 || sec > 59) return fail();
    return ParseResult{sys_days{ymd} + hours{h} + minutes{mi} + seconds{sec}, {}};
}
