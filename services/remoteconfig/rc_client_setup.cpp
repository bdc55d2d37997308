/*
 * Applies a remote configuration by reading each key as text, converting it and falling back to a
 * default when that fails. The results go to two places: shared state (the ad-unit lists and the
 * show gap), which outlives the call, and the ad manager, which is given its parameters directly.
 * The order matters: units and parameters are set first, the report is sent next when this is not
 * the start-up apply, and the restart comes last so that it works with the new values.
 */
#include "services/remoteconfig/rc_client_setup.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "services/ads/i_ad_manager.h"
#include "services/ads/mo_pub_ad_manager_config.h"
#include "services/analytics/analytic_parameters.h"
#include "services/analytics/bc_analytics_utility.h"
#include "services/analytics/firebase_user_properties.h"
#include "services/attribution/bc_app_tracking_analytic_utility.h"
#include "services/boot/bramblecast.h"
#include "services/location/ip_location.h"
#include "services/remoteconfig/abtr_config_utilities.h"
#include "services/remoteconfig/rc_default_values.h"
#include "services/remoteconfig/rc_manager.h"

namespace {

// Null means no configuration or no such key. Otherwise the pointer leads into the caller's map
// and holds only while that entry exists.
const std::string* Text(const RCConfiguration* inUse, const std::string& key) {
    if (!inUse) return nullptr;
    auto it = inUse->find(key);
    return it == inUse->end() ? nullptr : &it->second;
}

// A missing key and an empty value look the same to callers, which both take as "nothing to
// apply".
std::string ReadText(const RCConfiguration* inUse, const std::string& key) {
    const std::string* t = Text(inUse, key);
    return t ? *t : std::string();
}

// The whole text must be a number, with white space allowed around it: "45 " gives 45, while
// "45s", an empty text or a value outside int gives `def`.
int ReadInt(const RCConfiguration* inUse, const std::string& key, int def) {
    const std::string* t = Text(inUse, key);
    if (!t) return def;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(t->c_str(), &end, 10);
    // The errno test catches overflow of long; the INT limits are still needed where long is wider
    // than int.
    bool whole = end != t->c_str() && errno == 0 && v >= INT_MIN && v <= INT_MAX;
    while (whole && *end != '\0' && std::isspace(static_cast<unsigned char>(*end))) ++end;
    return whole && *end == '\0' ? static_cast<int>(v) : def;
}

// Letter case is ignored but blanks are not: "FALSE" is false, " false" gives `def`.
bool ReadBool(const RCConfiguration* inUse, const std::string& key, bool def) {
    const std::string* t = Text(inUse, key);
    if (!t) return def;
    std::string v;
    for (char c : *t) v += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (v == "true") return true;
    if (v == "false") return false;
    return def;
}

// The defaults replace the list as a whole, only when the text is missing or empty. A malformed
// entry inside a list becomes 0 and does not bring the defaults back.
std::vector<int> Gaps(const RCConfiguration* inUse, const std::string& key,
                      const std::vector<int>& defaults) {
    std::string text = ReadText(inUse, key);
    return text.empty() ? defaults : ABTRConfig::Utilities::CSVToIntegerArray(text);
}

void ReplaceFirstUnit(std::vector<AdInfo>& units, const RCConfiguration* inUse,
                      const std::string& key) {
    std::string id = ReadText(inUse, key);
    if (id.empty()) return;
    // There is no unit [0] to give the id to; the authored lists are meant to hold one.
    if (units.empty()) {
        engine::Log::Warning("RCClientSetup -> {} for an empty ad-unit list is ignored", key);
        return;
    }
    // Only the id changes; the name of the unit and the units after it stay.
    units[0] = AdInfo{units[0].name, id};
}

// Which configuration the run now uses, against the one the service had cached.
void ReportAppliedConfiguration() {
    const std::string inCache = RCManager::InCacheConfigId();
    const std::string applied = RCManager::UsingConfigId();
    FirebaseUserProperties::SetBC_ConfigInCache(inCache);
    FirebaseUserProperties::SetBC_ConfigApplied(applied);
    // The country is whatever the lookup holds at this moment, "-" if it has failed.
    BC_AnalyticsUtility::SendEventWithParameters(
        "ConfigTag",
        AnalyticParameters{
            {"InCacheConfig", inCache},
            {"AppliedConfig", applied},
            {"CountryCode", Vantorix::Bramblecast::IPLocation::IPLocation::Data().Country}},
        false, false);
    BC_AppTrackingAnalyticUtility::SendAppTrackingAnalyticEvent(
        BC_AppTrackingAnalyticUtility::Config().RemoteConfigToken, false,
        BC_AppTrackingAnalyticUtility::Pairs{{"CT", applied},
                                             {"AV", engine::Application::version()}});
}

}  // namespace

// The braces fill AppAttributes by position, so this order must match the struct's fields. Several
// neighbours are ints, and a swap would compile without complaint.
RCClientSetup::RCClientSetup(std::string currentConfigId, int daysPassedFromLastLogin,
                             bool isFirstSession, float totalSpentHoursInGame, int vxi,
                             int buildNumber, int totalInterstitialShown, int totalRewardedShown)
    : appAttributes{std::move(currentConfigId),
                    daysPassedFromLastLogin,
                    isFirstSession,
                    totalSpentHoursInGame,
                    vxi,
                    buildNumber,
                    totalInterstitialShown,
                    totalRewardedShown} {}

void RCClientSetup::ApplyConfiguration(bool isStartupApply, const RCConfiguration* inUse) {
    std::vector<int> interstitialGaps =
        Gaps(inUse, "InterstitialRequestGaps", RCDefaultValues::InterstitialRequestGaps());
    std::vector<int> rewardedGaps =
        Gaps(inUse, "RewardedRequestGaps", RCDefaultValues::RewardedRequestGaps());

    // A reference to the shared configuration: a replaced id stays for later applies, even when
    // the next configuration lacks the key.
    MoPubAdManagerConfig& units = Bramblecast::MoPubAdManagerConfig();
    ReplaceFirstUnit(units.BannerAdUnits, inUse, "AU_B");
    ReplaceFirstUnit(units.InterstitialAdUnits, inUse, "AU_I");
    ReplaceFirstUnit(units.RewardedAdUnits, inUse, "AU_R");

    // The fallback is the current gap, so once 45 has been applied, a configuration without this
    // key keeps 45.
    RCDefaultValues::set_InterstitialShowGap(
        ReadInt(inUse, "InterstitialShowGap", RCDefaultValues::InterstitialShowGap()));

    IAdManager& ads = Bramblecast::AdManager();
    ads.SetInterstitialParameters(interstitialGaps);
    ads.SetRewardedVideoParameters(rewardedGaps);
    ads.SetMopubStatus(ReadBool(inUse, "IsMopubEnabled", RCDefaultValues::IsMopubEnabled()));

    // The start-up apply has nothing fetched to report yet.
    if (!isStartupApply) ReportAppliedConfiguration();

    ads.Restart();
}
