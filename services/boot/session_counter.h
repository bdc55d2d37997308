#pragma once
// Counts the application's sessions and the days on which it was used. A session is counted at
// start-up and again for every return from the background after at least 60 s; each count is
// stored, updates the day count and raises OnSessionCountChanged. The root object drives it.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/utc_clock.h"

class SessionCounter {
public:
    static constexpr const char* kSessionCountKey = "AppSessionCount";
    static constexpr const char* kLastSessionDateKey = "LastSessionDate";
    static constexpr const char* kConsecutiveDayCountKey = "ConsecutiveDayCount";
    static constexpr const char* kNoDate = "None";

    static int SessionCount();
    // Stores the count, then runs the day-count step, then raises OnSessionCountChanged.
    static void SetSessionCount(int value);
    static std::string LastSessionDate();
    static void SetLastSessionDate(const std::string& value);
    static int ConsecutiveDayCount();
    static void SetConsecutiveDayCount(int value);

    static void DayCountCalculation();
    static void Start();
    static void HandleApplicationPause(bool paused);
    static bool IsStarted();

    static engine::Event<>& OnSessionCountChanged();

    // "MM/dd/yyyy HH:mm:ss" in UTC, digits only, whatever the process locale says.
    static std::string FormatDate(engine::UtcClock::TimePoint t);
    // Reads that form back; an error message for anything else.
    struct ParseResult {
        std::optional<engine::UtcClock::TimePoint> time;
        std::string error;
    };
    static ParseResult ParseDate(std::string_view text);
};
