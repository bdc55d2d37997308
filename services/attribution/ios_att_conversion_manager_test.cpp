/*
 * Checks the install date and the first-day window with in-memory preferences and a clock the
 * tests move themselves, either by setting and advancing it or by stepping the world's frames.
 */
#include "services/attribution/ios_att_conversion_manager.h"

#include <gtest/gtest.h>

#include "engine/core/utc_clock.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"

namespace {

using namespace std::chrono;
using engine::PlayerPrefs;
using engine::UtcClock;
using engine::testing::TestWorld;

const UtcClock::TimePoint kInstall = sys_days(year(2026) / 12 / 28) + hours(2);

TEST(IOSATTConversionManagerTest, TheInstallDateIsWrittenOncePerInstall) {
    TestWorld w;
    PlayerPrefs::UseInMemory();
    UtcClock::Set(kInstall);
    IOSATTConversionManager::SkAdNetworkRegisterAppForNetworkAttribution();
    EXPECT_EQ(PlayerPrefs::GetString(IOSATTConversionManager::kInstallDateKey),
              "2026-12-28T02:00:00Z");
    // A registration that overwrote the date would now store 2026-12-29T08:00:00Z, 30 hours later,
    // so the second check would notice it.
    UtcClock::Advance(hours(30));
    IOSATTConversionManager::SkAdNetworkRegisterAppForNetworkAttribution();
    EXPECT_EQ(PlayerPrefs::GetString(IOSATTConversionManager::kInstallDateKey),
              "2026-12-28T02:00:00Z");
}

TEST(IOSATTConversionManagerTest, TheFirstDayLastsTwentyFourHoursFromTheInstall) {
    const struct {
        const char* name;
        const char* stored;  // nullptr: the date the registration writes
        int stopKey;         // below 0: not stored
        hours after;
        bool inFirstDay;
    } cases[] = {
        {"at once", nullptr, -1, hours(0), true},
        {"23 hours", nullptr, -1, hours(23), true},
        {"25 hours", nullptr, -1, hours(25), false},
        {"a clock set back before the install", nullptr, -1, hours(-48), true},
        {"stop key 0", nullptr, 0, hours(1), false},
        {"stop key 3", nullptr, 3, hours(1), false},
        {"no date", "", -1, hours(1), false},
        {"an unreadable date", "28/12/2026 02:00", -1, hours(1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        PlayerPrefs::UseInMemory();
        UtcClock::Set(kInstall);
        // An empty text is still a non-null pointer, so the "no date" case stores "" and doesn't
        // register.
        if (c.stored)
            PlayerPrefs::SetString(IOSATTConversionManager::kInstallDateKey, c.stored);
        else
            IOSATTConversionManager::SkAdNetworkRegisterAppForNetworkAttribution();
        // Cases with -1 leave the key absent, which exercises the default inside IsInFirstDay.
        if (c.stopKey >= 0)
            PlayerPrefs::SetInt(IOSATTConversionManager::kStopCheckingDateKey, c.stopKey);
        // A negative step is meant: 48 hours back gives a difference of -48 hours, which is still
        // below 24.
        UtcClock::Advance(c.after);
        EXPECT_EQ(IOSATTConversionManager::IsInFirstDay(), c.inFirstDay);
    }
}

TEST(IOSATTConversionManagerTest, AStepped23HoursOfRealTimeStayWithinTheFirstDay) {
    TestWorld w(60.0);  // a frame a minute
    PlayerPrefs::UseInMemory();
    IOSATTConversionManager::SkAdNetworkRegisterAppForNetworkAttribution();
    // At a frame a minute this is 1380 frames; the two further hours below bring the total to 25,
    // past the limit.
    w.StepSeconds(23 * 3600);
    EXPECT_TRUE(IOSATTConversionManager::IsInFirstDay());
    w.StepSeconds(2 * 3600);
    EXPECT_FALSE(IOSATTConversionManager::IsInFirstDay());
}

}  // namespace
