/*
 * Keeps the install date as one text in the player preferences and measures the first day against
 * it; a readable date must be stored before the first-day test can answer true.
 */
#include "services/attribution/ios_att_conversion_manager.h"

#include "engine/core/utc_clock.h"
#include "engine/prefs/player_prefs.h"

void IOSATTConversionManager::SkAdNetworkRegisterAppForNetworkAttribution() {
    if (!engine::PlayerPrefs::GetString(kInstallDateKey).empty()) return;
    engine::PlayerPrefs::SetString(kInstallDateKey,
                                   engine::UtcClock::Format(engine::UtcClock::Now()));
}

bool IOSATTConversionManager::IsInFirstDay() {
    // The default of -1 makes a missing key read as not switched off.
    if (engine::PlayerPrefs::GetInt(kStopCheckingDateKey, -1) >= 0) return false;
    const auto installed = engine::UtcClock::Parse(engine::PlayerPrefs::GetString(kInstallDateKey));
    if (!installed) return false;
    return engine::UtcClock::Now() - *installed < std::chrono::hours(24);
}
