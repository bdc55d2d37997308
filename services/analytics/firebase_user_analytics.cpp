/*
 * Walks from the last step sent up to the snapped total and sends one event for each grid step on
 * the way. ProcessDouble finds where to stop, IncreaseAmount gives the distance to the next step,
 * and the cached LastSentEstLTV is the position both within a run and, through the preferences,
 * between runs.
 */
#include "services/analytics/firebase_user_analytics.h"

#include <cmath>
#include <optional>

#include "engine/core/statics.h"
#include "engine/prefs/player_prefs.h"
#include "services/analytics/analytic_platform.h"
#include "services/analytics/i_analytic_manager.h"
#include "services/boot/bramblecast.h"
#include "services/boot/bramblecast_logger.h"
#include "services/boot/number_text.h"

namespace {

constexpr const char* kLastSentKey = "LastSentEstLTV";
// One thousandth below zero, so the first step of a new install is -0.001 + 0.001 = 0.
constexpr const char* kLastSentDefault = "-0.001";

// Rounded to three decimals, ties to the even thousandth.
double Round3(double v) {
    // Dividing a whole number by 1000 gives the same double as the decimal literal, so steps
    // compare exactly with each other and with the grid bounds.
    return std::nearbyint(v * 1000.0) / 1000.0;
}

// Empty until the first read; a static reset empties it again, and the next read goes back to the
// preferences.
std::optional<double>& LastSent() {
    static std::optional<double> v;
    return v;
}
ENGINE_STATIC_RESET([] { LastSent().reset(); });

}  // namespace

double FirebaseUserAnalytics::LastSentEstLTV() {
    auto& last = LastSent();
    if (!last) {
        const std::string text = engine::PlayerPrefs::GetString(kLastSentKey, kLastSentDefault);
        auto value = NumberText::Parse(text);
        if (!value) {
            BramblecastLogger::LogErrorFormat(
                "FirebaseUserAnalytics -> stored LastSentEstLTV \"{0}\" is not a number; the "
                "steps start again from the first",
                {text});
            // The unreadable text stays in the preferences until the next step sent overwrites it.
            value = NumberText::Parse(kLastSentDefault);
        }
        last = Round3(*value);
    }
    return *last;
}

// Changes the cached position alone; storing it is left to the caller.
void FirebaseUserAnalytics::SetLastSentEstLTV(double value) {
    LastSent() = value;
}

double FirebaseUserAnalytics::IncreaseAmount(double v) {
    // The bounds are strict, so a step lying on one already uses the coarser size: 0.049 leads to
    // 0.050, and 0.050 to 0.052.
    if (v < _0_001_TILL) return 0.001;
    if (v < _0_002_TILL) return 0.002;
    if (v < _0_005_TILL) return 0.005;
    return 0.01;
}

double FirebaseUserAnalytics::ProcessDouble(double v) {
    // Rounding comes before snapping, so 0.1049 becomes 0.105 and stays there, while 0.1041
    // becomes 0.104 and drops to 0.100.
    const double r = Round3(v);
    if (r <= _0_001_TILL) return r;
    const long long d = static_cast<long long>(r * 1000.0) % 10;
    double snapped = r;
    if (r <= _0_002_TILL) {
        if (d % 2 != 0) snapped -= 0.001;
    } else if (r <= _0_005_TILL) {
        snapped -= static_cast<double>(d % 5) * 0.001;
    } else {
        snapped -= static_cast<double>(d) * 0.001;
    }
    return Round3(snapped);
}

void FirebaseUserAnalytics::SendEstLTVUpdatedEvents(double estLTV) {
    // NaN passes a plain "< 0" test, and infinity could not be converted to an integer in
    // ProcessDouble, hence isfinite.
    if (!std::isfinite(estLTV) || estLTV < 0) {
        BramblecastLogger::LogErrorFormat(
            "FirebaseUserAnalytics -> estimated value {0} is not a finite, non-negative total; no "
            "step sent",
            {NumberText::General(estLTV)});
        return;
    }
    const double target = ProcessDouble(estLTV);
    double last = LastSentEstLTV();
    double next = Round3(last + IncreaseAmount(last));
    // Each next is rounded again, so errors do not add up and push the last step past the target.
    // When the cap ends the loop, the stored position lets the next call go on from there.
    for (int sent = 0; next <= target && sent < kMaxStepsPerCall; ++sent) {
        SendAnalyticEstLTVEventAndUpdateLastSent(next);
        next = Round3(next + IncreaseAmount(next));
    }
}

void FirebaseUserAnalytics::SendAnalyticEstLTVEventAndUpdateLastSent(double value) {
    const std::string text = NumberText::Fixed(value, 3);
    std::string name = kEventPrefix + text;
    // Changes the name only; text keeps its point because NumberText must parse it in a later run.
    for (char& c : name)
        if (c == '.') c = 'f';
    Bramblecast::AnalyticManager().SendEvent(name, {AnalyticPlatform::Firebase});
    SetLastSentEstLTV(value);
    // Stored and flushed before the next step, so each step is tried once per install.
    engine::PlayerPrefs::SetString(kLastSentKey, text);
    engine::PlayerPrefs::Save();
}
