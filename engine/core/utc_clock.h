#pragma once
// The date and time in UTC, for the services' dates (the install date, whole days since it).
//
// Two sources:
//   Engine (the default): the system clock read once, at the first use, plus the current
//     world's real-time clock from then on. Headless runs and tests step that clock in fixed
//     frames, so a scripted 61 s pause is 61 s of UTC time, whatever the machine's speed.
//   Wall: the system clock itself; a window, whose frames follow real time, uses it.
// Tests place the clock where they need it with Set and move it with Advance, in either source.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class UtcClock {
public:
    using TimePoint = std::chrono::sys_time<std::chrono::milliseconds>;
    enum class Source { Engine, Wall };

    static void UseSource(Source source);
    static Source source();

    static TimePoint Now();
    // Now() reads `at` from here on, plus the time that passes after the call.
    static void Set(TimePoint at);
    static void Advance(std::chrono::milliseconds by);

    // "2026-12-28T02:12:40.123Z"; Parse reads that form back (the fraction is optional) and
    // nothing else, so a date damaged in storage reads as none.
    static std::string Format(TimePoint t);
    static std::optional<TimePoint> Parse(std::string_view text);
};

}  // namespace engine
