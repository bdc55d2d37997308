/*
 * Keeps a UTC reading as a base plus a moving clock, and converts readings to and from text. With
 * the Engine source the base is atRealtimeZero and the world's real time moves it; with the Wall
 * source wallOffset is added to the system clock. Now adds the two and Set solves the same sum for
 * the base, so Advance and UseSource are built from those two alone. One State holds it all until
 * the static reset replaces it.
 */
#include "engine/core/utc_clock.h"

#include <cstdio>

#include "engine/core/statics.h"
#include "engine/core/world.h"

namespace engine {
namespace {

using std::chrono::milliseconds;

struct State {
    UtcClock::Source source = UtcClock::Source::Engine;
    // Engine source: UTC time at real time 0 of the world; set at the first read.
    bool started = false;
    UtcClock::TimePoint atRealtimeZero{};
    // Wall source: what Set and Advance moved the system clock by.
    milliseconds wallOffset{0};
};
State& S() {
    static State s;
    return s;
}
ENGINE_STATIC_RESET([] { S() = State{}; });

UtcClock::TimePoint SystemNow() {
    return std::chrono::time_point_cast<milliseconds>(std::chrono::system_clock::now());
}

milliseconds Realtime() {
    World* w = World::Current();
    const double seconds = w ? w->time().realtimeSinceStartup : 0.0;
    // The whole total is rounded at each read, not each frame's share, so rounding errors don't
    // add up: 0.0166 s gives 16.6 + 0.5, cut to 17 ms.
    return milliseconds(static_cast<long long>(seconds * 1000.0 + 0.5));
}

bool Digits(std::string_view s, size_t at, size_t n, int& out) {
    if (at + n > s.size()) return false;
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

}  // namespace

void UtcClock::UseSource(Source source) {
    // The reading carries over, so a switch never makes the clock jump.
    const TimePoint now = Now();
    // Now has to run under the old source and Set under the new one, as each looks at source to
    // pick its base.
    S().source = source;
    Set(now);
}

UtcClock::Source UtcClock::source() {
    return S().source;
}

UtcClock::TimePoint UtcClock::Now() {
    State& s = S();
    if (s.source == Source::Wall) return SystemNow() + s.wallOffset;
    if (!s.started) {
        s.started = true;
        s.atRealtimeZero = SystemNow() - Realtime();
    }
    return s.atRealtimeZero + Realtime();
}

void UtcClock::Set(TimePoint at) {
    State& s = S();
    if (s.source == Source::Wall) {
        s.wallOffset = at - SystemNow();
        return;
    }
    s.started = true;
    // Set to 02:00:00 at real time 10 s, the base is 01:59:50; at real time 71 s Now reads
    // 02:01:01.
    s.atRealtimeZero = at - Realtime();
}

void UtcClock::Advance(milliseconds by) {
    Set(Now() + by);
}

std::string UtcClock::Format(TimePoint t) {
    // Rounding down keeps the time of day from going negative before 1970: -1 ms is the day before
    // plus 23:59:59.999.
    const auto day = std::chrono::floor<std::chrono::days>(t);
    const std::chrono::year_month_day ymd{day};
    const std::chrono::hh_mm_ss<milliseconds> hms{t - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), int(hms.hours().count()),
                  int(hms.minutes().count()), int(hms.seconds().count()));
    std::string out = text;
    if (const long long ms = hms.subseconds().count(); ms != 0) {
        std::snprintf(text, sizeof text, ".%03lld", ms);
        out.insert(out.size() - 1, text);
    }
    return out;
}

std::optional<UtcClock::TimePoint> UtcClock::Parse(std::string_view s) {
    int y, mo, d, h, mi, se, ms = 0;
    // The size test has to come before s[4] is read; 20 characters is the form without a fraction.
    if (!Digits(s, 0, 4, y) || s.size() < 20 || s[4] != '-' || !Digits(s, 5, 2, mo) ||
        s[7] != '-' || !Digits(s, 8, 2, d) || s[10] != 'T' || !Digits(s, 11, 2, h) ||
        s[13] != ':' || !Digits(s, 14, 2, mi) || s[16] != ':' || !Digits(s, 17, 2, se))
        return std::nullopt;
    size_t at = 19;
    if (s[at] == '.') {
        if (!Digits(s, at + 1, 3, ms)) return std::nullopt;
        at += 4;
    }
    // After a fraction at is 23. The size test comes first, so a text that ends there is refused
    // before s[at] is read.
    if (at + 1 != s.size() || s[at] != 'Z') return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(unsigned(mo)),
                                          std::chrono::day(unsigned(d))};
    if (!ymd.ok() || h > 23 || mi > 59 || se > 59) return std::nullopt;
    return std::chrono::sys_days(ymd) + std::chrono::hours(h) + std::chrono::minutes(mi) +
           std::chrono::seconds(se) + milliseconds(ms);
}

}  // namespace engine
