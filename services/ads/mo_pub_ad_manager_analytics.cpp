// What the wrapper records and reports about each ad: impression data into the fill records,
// the value totals and events at each show, the load-result and outcome events, and the banner
// fill report.
#include <cmath>
#include <exception>

#include "engine/core/log.h"
#include "sdk/mediation/mediation.h"
#include "services/ads/advanced_bidding_ecpms.h"
#include "services/ads/mo_pub_ad_manager.h"
#include "services/analytics/analytic_parameters.h"
#include "services/analytics/bc_analytics_utility.h"
#include "services/analytics/firebase_user_analytics.h"
#include "services/analytics/firebase_user_properties.h"
#include "services/analytics/i_analytic_manager.h"
#include "services/attribution/app_tracking_event.h"
#include "services/attribution/conversion_values_manager.h"
#include "services/attribution/i_app_tracking_manager.h"
#include "services/attribution/ios_att_conversion_manager.h"
#include "services/boot/bramblecast.h"
#include "services/boot/bramblecast_logger.h"
#include "services/boot/number_text.h"

namespace Production {
namespace {

using BIToBCOverFirestore::AdvancedBiddingECMPs;

// Above this a revenue per impression is no price any network pays: it would overflow
// `revenue` and poison the value totals, so it counts as none.
constexpr double kMostRevenuePerImpression = 1000.0;

// Returns -1 for a missing, non-finite, negative or too large revenue, which keeps "no price"
// apart from a real 0. So 0.012 and exactly 1000 pass unchanged, while 1000.5 and -0.1 both give
// -1. The finite test is needed because NaN compares false with everything and would slip through
// both range checks.
double RevenueOf(const std::optional<double>& revenue) {
    if (!revenue || !std::isfinite(*revenue) || *revenue < 0 ||
        *revenue > kMostRevenuePerImpression)
        return -1.0;
    return *revenue;
}

// Both SendAnalyticEvent overloads end here on an exception. It is logged and goes no further, so
// a failed event does not interrupt the ad flow that sent it.
void SendAnalyticFailure(const std::exception& e) {
    engine::Log::Info("\n+Send Analytic exception - AdManager\n|-{}\n |-{}", e.what(), "");
}

}  // namespace

// The library's callbacks carry an ad unit id but no format, so the three tables are searched in
// turn. An id present in more than one resolves to the interstitial entry first, then the rewarded
// one. The result points into the table, so use it at once and do not store it across changes to
// the units.
AdRequestData* MoPubAdManager::FindUnit(const std::string& adUnitId) {
    for (auto* table : {&interstitialAdUnitRequestMapping, &rewardedAdUnitRequestMapping,
                        &bannerAdUnitRequestMapping}) {
        auto it = table->find(adUnitId);
        if (it != table->end()) return &it->second;
    }
    return nullptr;
}

// Looks only in its own table, unlike FindUnit, and uses find so that asking about an unknown id
// adds no entry. The returned shared pointer keeps the record alive even if the unit is given
// another one later.
std::shared_ptr<AdRequestFillData> MoPubAdManager::GetInterstitialFillData(const std::string& id) {
    auto it = interstitialAdUnitRequestMapping.find(id);
    return it == interstitialAdUnitRequestMapping.end() ? nullptr : it->second.fillData;
}

std::shared_ptr<AdRequestFillData> MoPubAdManager::GetRewardedFillData(const std::string& id) {
    auto it = rewardedAdUnitRequestMapping.find(id);
    return it == rewardedAdUnitRequestMapping.end() ? nullptr : it->second.fillData;
}

void MoPubAdManager::OnImpressionTrackedEvent(const std::string& adUnitId,
                                              const sdk::ImpressionData& data) {
    BC_LOG_FORMAT("OnImpressionTrackedEvent - AdUnitID : {0} - impressionData : {1}",
                  {adUnitId, data.JsonRepresentation()});
    AdRequestData* r = FindUnit(adUnitId);
    // Data for an unknown unit, or for one without a fill record, is dropped after being logged.
    if (!r || !r->fillData) return;
    AdRequestFillData& fill = *r->fillData;
    // The parser of the name reads the precision and network set before it.
    fill.valueType = data.precision;
    fill.networkName = data.networkName;
    fill.set_lineItemName(data.adGroupName);
    fill.lineItemKey = data.adGroupId;
    // An unusable price is stored as -1, not 0, so the record can tell the two apart.
    fill.rawRevenue = RevenueOf(data.publisherRevenue);
    // Set last, because the wait in StartBannerFillReport tests this flag and then reads the other
    // fields.
    fill.readyToUse = true;
}

// Touches only the network's own response time, which is reported apart from responseTime. It does
// not set readyToUse, so it cannot release a waiting banner report.
void MoPubAdManager::OnAdapterResponseTimeEvent(const std::string& adUnitId, float responseTime) {
    AdRequestData* r = FindUnit(adUnitId);
    if (r && r->fillData) r->fillData->networkResponseTime = responseTime;
}

// Adds the value of one ad to the totals of its format. An undisclosed fill is counted and valued
// with the format's Facebook eCPM figure, since it has no price of its own; other fills add their
// own estimated value.
void MoPubAdManager::AccountRevenue(Format format, const AdRequestFillData& fill) {
    const bool interstitial = format == Format::Interstitial;
    const bool rewarded = format == Format::Rewarded;
    if (fill.isUndisclosed()) {
        // A negative eCPM value (none fetched yet) leaves the total as it is.
        if (interstitial) {
            FirebaseUserProperties::Increase_BC_undisclosed_INT(1);
            FirebaseUserProperties::Increase_BC_estLTV_INT(
                AdvancedBiddingECMPs::InterstitialECPMonetisationValues().Facebook);
        } else if (rewarded) {
            FirebaseUserProperties::Increase_BC_undisclosed_RV(1);
            FirebaseUserProperties::Increase_BC_estLTV_RV(
                AdvancedBiddingECMPs::RewardedECPMonetisationValues().Facebook);
        } else {
            FirebaseUserProperties::Increase_BC_undisclosed_Banner(1);
            FirebaseUserProperties::Increase_BC_estLTV_Banner(
                AdvancedBiddingECMPs::BannerECPMonetisationValues().Facebook);
        }
        // Leaving here keeps an undisclosed fill from also adding its estValue below.
        return;
    }
    // Written as a negated comparison so that NaN is rejected too; a plain "<= 0" test would let
    // it into the totals. A value of 0.004 is added, while 0 and -1 add nothing.
    if (!(fill.estValue() > 0)) return;
    if (interstitial)
        FirebaseUserProperties::Increase_BC_estLTV_INT(fill.estValue());
    else if (rewarded)
        FirebaseUserProperties::Increase_BC_estLTV_RV(fill.estValue());
    else
        FirebaseUserProperties::Increase_BC_estLTV_Banner(fill.estValue());
}

// Runs the bookkeeping of a started show in a fixed order: value totals, show number, analytics
// event, attribution event, then value steps. It expects Interstitial or Rewarded, because any
// format other than Interstitial takes the rewarded counter and event names.
void MoPubAdManager::AccountShowStart(Format format, const std::string& adUnitId,
                                      const std::string& from, const AdRequestFillData& fill) {
    const bool interstitial = format == Format::Interstitial;
    // A failure in the totals is held here so the show is still numbered and its events still go
    // out.
    try {
        AccountRevenue(format, fill);
    } catch (const std::exception& e) {
        if (!interstitial) BramblecastLogger::LogError(e.what());
    }
    // Each format has its own sequence starting at 1. Two interstitials and one rewarded show get
    // 1, 2 and 1. Both events below carry this same number, so they can be matched.
    const int showOrder = interstitial ? ++_sessionStartedIntCount : ++_sessionStartedRVCount;
    SendAdStartAnalyticEvent(interstitial ? "AD_INT_START" : "AD_REW_START", from,
                             fill.responseTime, fill.lineItemName(), fill.lineItemKey,
                             fill.networkName, fill.valueType, fill.estValue(), fill.undisclosed(),
                             fill.formatIssue, showOrder);
    IAppTrackingManager& tracking = Bramblecast::AppTrackingManager();
    SendAppTrackingAnalyticEvent(
        interstitial ? tracking.GetInterstitialEventId() : tracking.GetRewardedEventId(), adUnitId,
        fill.lineItemKey, fill.responseTime, fill.networkResponseTime, fill.precision(),
        fill.revenue(), Bramblecast::ConversionValuesManager().CurrentConversionValue(),
        fill.estValue(), fill.undisclosed(), fill.formatIssue, showOrder);
    // Comes after AccountRevenue, so the total passed on already includes this show.
    FirebaseUserAnalytics::SendEstLTVUpdatedEvents(FirebaseUserProperties::BC_estLTV_ALL_DOUBLE());
}

// The suffix is added here, so callers pass the bare name: AD_INT_START is sent as
// AD_INT_START_Mopub. Passing a name that already has the suffix would double it.
void MoPubAdManager::SendAnalyticEvent(const std::string& eventName, bool withGameProgressTracing,
                                       bool isFunnelEvent) {
    try {
        BC_AnalyticsUtility::SendEvent(eventName + "_Mopub", withGameProgressTracing,
                                       isFunnelEvent);
    } catch (const std::exception& e) {
        SendAnalyticFailure(e);
    }
}

void MoPubAdManager::SendAnalyticEvent(const std::string& eventName, AnalyticParameters& parameters,
                                       bool withGameProgressTracing, bool isFunnelEvent) {
    try {
        BC_AnalyticsUtility::SendEventWithParameters(eventName + "_Mopub", parameters,
                                                     withGameProgressTracing, isFunnelEvent);
    } catch (const std::exception& e) {
        SendAnalyticFailure(e);
    }
}

void MoPubAdManager::SendAdStartAnalyticEvent(const std::string& eventName, const std::string& from,
                                              float responseTime, const std::string& lineItemName,
                                              const std::string& lineItemKey,
                                              const std::string& networkName,
                                              const std::string& valueType, double estValue,
                                              int undisclosed, int formatIssue, int showCount) {
    AnalyticParameters parameters{{"responseTime", responseTime}, {"LineItemName", lineItemName},
                                  {"LineItemKey", lineItemKey},   {"NetworkName", networkName},
                                  {"ValueType", valueType},       {"EstValue", estValue},
                                  {"Undisclosed", undisclosed},   {"FormatIssue", formatIssue},
                                  {"ShowOrder", showCount}};
    // An empty placement is left out of the event entirely instead of being sent as an empty text.
    if (!from.empty()) parameters.Add("from", from);
    SendAnalyticEvent(eventName, parameters, true, true);
}

void MoPubAdManager::SendAppTrackingAnalyticEvent(
    const std::string& eventName, const std::string& adUnitId, const std::string& lineItemKey,
    float responseTime, float networkResponseTime, int precisionType, int revenue,
    int conversionValue, double estValue, int undisclosed, int formatIssue, int showCount) {
    // Building the event and sending it share one try block, so a failure at any parameter drops
    // the whole event rather than sending part of it.
    try {
        AppTrackingEvent event(eventName);
        // Number texts carry '.' whatever the device's locale: the attribution peer reads them.
        event.addCallbackParameter("med", "mopub");
        event.addCallbackParameter("adUnit", adUnitId);
        event.addCallbackParameter("item", lineItemKey);
        event.addCallbackParameter("respT", NumberText::Fixed(responseTime, 2));
        event.addCallbackParameter("netRespT", NumberText::Fixed(networkResponseTime, 2));
        // Whole numbers have no decimal separator, so std::to_string is enough here; the
        // fractional values go through NumberText.
        event.addCallbackParameter("precType", std::to_string(precisionType));
        event.addCallbackParameter("rev", std::to_string(revenue));
        event.addCallbackParameter("conValue", std::to_string(conversionValue));
        event.addCallbackParameter("EstValue", NumberText::General(estValue));
        event.addCallbackParameter("Undisclosed", std::to_string(undisclosed));
        event.addCallbackParameter("FormatIssue", std::to_string(formatIssue));
        event.addCallbackParameter("ShowOrder", std::to_string(showCount));
        event.addCallbackParameter("InFirstDay",
                                   IOSATTConversionManager::IsInFirstDay() ? "True" : "False");
        // Read at send time. AccountShowStart updates the totals before it calls this method, so
        // the figure includes the current show.
        event.addCallbackParameter("UserLTV", FirebaseUserProperties::BC_estLTV_ALL());
        Bramblecast::AppTrackingManager().TrackEvent(event, true);
    } catch (const std::exception&) {
        engine::Log::Info("Send App Tracking Analytic exception - MopubAdManager");
    }
}

// Reports a banner fill once its impression data has arrived, which may be well after the load.
// Banners do not pass through AccountShowStart, so their value is added to the totals here.
// Without a fill record there is nothing to wait on and no report is made.
void MoPubAdManager::StartBannerFillReport(const std::string& adUnitId) {
    AdRequestData* r = FindUnit(adUnitId);
    if (!r || !r->fillData) return;
    // The wait holds the record the banner's later loads keep filling.
    const std::shared_ptr<AdRequestFillData> fill = r->fillData;
    DoAfterCondition(
        [fill] { return fill->readyToUse; },
        [this, fill] {
            // The event goes out twice under one name: first without parameters to GameAnalytics
            // alone, then with the fill details and no platform list.
            Bramblecast::AnalyticManager().SendEvent("AD_BANNER_REQ_FILLED",
                                                     {AnalyticPlatform::GameAnalytics});
            // The fields are read when the wait ends, not when it began, so they hold the
            // impression data that set readyToUse.
            AnalyticParameters parameters{
                {"LineItemName", fill->lineItemName()}, {"LineItemKey", fill->lineItemKey},
                {"NetworkName", fill->networkName},     {"ValueType", fill->valueType},
                {"EstValue", fill->estValue()},         {"Undisclosed", fill->undisclosed()},
                {"FormatIssue", fill->formatIssue}};
            Bramblecast::AnalyticManager().SendEvent("AD_BANNER_REQ_FILLED", parameters);
            AccountRevenue(Format::Banner, *fill);
            // Must follow AccountRevenue, or the total sent would lack this banner's value.
            FirebaseUserAnalytics::SendEstLTVUpdatedEvents(
                FirebaseUserProperties::BC_estLTV_ALL_DOUBLE());
            // Clears the flag for the next report on the same record. If it stayed set, the next
            // wait would end at once and count the old impression again; now it lasts until
            // OnImpressionTrackedEvent brings new data.
            fill->readyToUse = false;
        });
}

}  // namespace Production
