#pragma once
// The install date, recorded once per install, and whether the player is still within the
// first day after it. The tracking-consent request and the conversion-value update have nothing
// to do on this platform.
//
// The date is stored as UTC text (engine::UtcClock's form) and read back strictly: a stored
// text that isn't a date counts as no install date, never as a failure.
#include <string>

class IOSATTConversionManager {
public:
    static constexpr const char* kInstallDateKey = "__BC__INSTALL_DATE_KEY__";
    // 0 or more switches the first-day test off.
    static constexpr const char* kStopCheckingDateKey = "__BC__STOP__CHECKING__DATE_KEY__";

    static void SkAdNetworkRegisterAppForNetworkAttribution();
    // Fewer than 24 hours since the install date; true as well for a clock set before it.
    static bool IsInFirstDay();
    static void RequestATT() {}
    static void SkAdNetworkUpdateConversionValue(int conversionValue) { (void)conversionValue; }
};
