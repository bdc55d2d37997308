/*
 * Simulates ad loads and shows over per-unit records, one table for each format. Interstitial and
 * rewarded requests go through StartRequest into a coroutine that waits, draws a status and
 * repeats until a fill, while a banner request draws and answers inside the call. Shows raise
 * their outcome synchronously, so handlers can call back into this object and change the tables;
 * records are therefore looked up again after a wait or a raise. Initialize has to supply the
 * container before the first request, because the routines run on it.
 */
#include "services/devtwins/mo_pub_ad_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "sdk/mediation/mediation.h"
#include "services/boot/bramblecast_logger.h"

namespace Development {
namespace {

// The first three texts are prefixes to which the unit id is appended; result is a format string
// taking the status as {0} and the unit id as {1}.
struct Texts {
    const char* requesting;
    const char* loaded;
    const char* request;
    const char* result;
};
constexpr Texts kInterstitialTexts{
    "Interstitial already requesting -> adUnitId : ",
    "Interstitial already loaded adUnitId -> adUnitId : ", "Interstitial request -> adUnitId : ",
    "Interstitial request -> result : {0} - adUnitId : {1}"};
constexpr Texts kRewardedTexts{
    "Rewarded already requesting -> adUnitId : ", "Rewarded already loaded -> adUnitId : ",
    "Rewarded request -> adUnitId : ", "Rewarded request -> result : {0} - adUnitId : {1}"};

}  // namespace

MoPubAdManager::MoPubAdManager(std::unique_ptr<TwinDraws> draws)
    : draws_(draws ? std::move(draws) : std::make_unique<SeededTwinDraws>()) {}

MoPubAdManager::~MoPubAdManager() {
    // The routines run member code of this object.
    for (auto& handle : routines_) StopRoutine(handle);
}

void MoPubAdManager::SetDraws(std::unique_ptr<TwinDraws> draws) {
    // Null is ignored, which keeps draws_ non-null; DrawLoad and ShowRewardedVideo use it without
    // a check.
    if (draws) draws_ = std::move(draws);
}

AdRequestStatus MoPubAdManager::DrawLoad() {
    const int r = draws_->Draw();
    // The tests run in order, so each bound is exclusive: 84 fills, 85 and 94 give no fill, 95 is
    // an error.
    return r < 85   ? AdRequestStatus::FILLED
           : r < 95 ? AdRequestStatus::NO_FILL
                    : AdRequestStatus::ERROR;
}

// ------------------------------------------------------------------------ Start-up and logs

void MoPubAdManager::Initialize(engine::Behaviour* runner, const std::string& anyAdUnitId,
                                bool isConsentGiven) {
    container = runner;
    // An empty unit id only suppresses the log line; the container has been taken by then.
    if (!anyAdUnitId.empty())
        BC_LOG(std::string("Initialized consent status -> ") + (isConsentGiven ? "True" : "False"));
    (void)isConsentGiven;
}

void MoPubAdManager::EnableLocationSupport(bool shouldUseLocation) {
    BC_LOG(std::string("EnableLocationSupport : ") + (shouldUseLocation ? "True" : "False"));
    (void)shouldUseLocation;
}

void MoPubAdManager::ReportApplicationOpen(const std::string& iTunesAppId) {
    BC_LOG("ReportApplicationOpen : " + iTunesAppId);
    (void)iTunesAppId;
}

std::map<std::string, AdRequestData>& MoPubAdManager::Table(Format format) {
    // Banners have no Format value: their requests draw at once and need neither this lookup nor
    // intervals.
    return format == Format::Interstitial ? interstitialAdUnitRequestMapping
                                          : rewardedAdUnitRequestMapping;
}

const std::vector<int>& MoPubAdManager::Intervals(Format format) const {
    return format == Format::Interstitial ? interstitialRequestIntervals : rewardedRequestIntervals;
}

// -------------------------------------------------------------------------- Simulated loads

void MoPubAdManager::StartRequest(Format format, const std::string& adUnitId) {
    // The routine runs up to its first wait inside this call, so an accepted request already reads
    // REQUESTING when StartRequest returns.
    engine::RoutineHandle handle = Run(RequestRoutine(format, adUnitId, 0));
    // A routine that found its unit busy or loaded has ended already and keeps no handle.
    if (AdRequestData* r = Find(Table(format), adUnitId); r && handle.IsRunning())
        r->requestRoutine = handle;
}

// The unit id is taken by value because the coroutine outlives the call; a reference could dangle
// after the first wait. i is the index of the interval to wait next.
engine::Routine MoPubAdManager::RequestRoutine(Format format, std::string adUnitId, int i) {
    const Texts& texts = format == Format::Interstitial ? kInterstitialTexts : kRewardedTexts;
    (void)texts;
    AdRequestData* r = Find(Table(format), adUnitId);
    if (!r) {
        BC_LOG("AdUnitId not found : " + adUnitId);
        co_return;
    }
    // Only a unit at NONE may start a load, so whoever wants a new one must first empty the
    // record, as the show methods do.
    if (r->requestStatus != AdRequestStatus::NONE) {
        if (r->requestStatus == AdRequestStatus::REQUESTING) BC_LOG(texts.requesting + adUnitId);
        if (r->requestStatus == AdRequestStatus::FILLED) BC_LOG(texts.loaded + adUnitId);
        r->requestRoutine = {};
        co_return;
    }
    // Set before the first wait, so that the unit reads as busy at once. After a failed draw the
    // record shows that failure while the next attempt waits, and then only the running handle
    // marks the unit as busy.
    r->requestStatus = AdRequestStatus::REQUESTING;
    while (true) {
        // The intervals are read afresh for each attempt, so changed parameters apply from the
        // next one. The list may have become shorter meanwhile, hence the clamp of i; the indexing
        // needs at least one entry.
        const std::vector<int> intervals = OrZero(Intervals(format));
        const int last = static_cast<int>(intervals.size()) - 1;
        i = std::min(i, last);
        while (!sdk::Mediation::IsNetworkReachable()) co_await engine::WaitForSecondsRealtime(1.f);
        // A wait of no time still lets a frame pass, so a run of failures never spins a frame.
        if (intervals[i] > 0)
            co_await engine::WaitForSecondsRealtime(static_cast<float>(intervals[i]));
        else
            co_await engine::NextFrame();
        // The table may have changed during the wait, so the old pointer is not reused; a unit
        // that has gone ends the routine.
        r = Find(Table(format), adUnitId);
        if (!r) co_return;
        // The last interval repeats for good: with {1, 3} the index goes 0, 1, 1 and the waits are
        // 1, 3, 3 seconds.
        i = std::min(i + 1, last);
        BC_LOG(texts.request + adUnitId);
        r->requestStatus = DrawLoad();
        BC_LOG_FORMAT(texts.result, {ToString(r->requestStatus), adUnitId});
        // Failures loop back for another attempt. A fill raises no event here; it shows only in
        // the record's status.
        if (r->requestStatus == AdRequestStatus::FILLED) {
            r->requestRoutine = {};
            co_return;
        }
    }
}

// ------------------------------------------------------------------------------ Interstitial

void MoPubAdManager::SetupInterstitial(const std::vector<std::string>& units) {
    AddUnits(interstitialAdUnitRequestMapping, units);
}

void MoPubAdManager::RestartInterstitial() {
    for (auto& [id, record] : interstitialAdUnitRequestMapping) {
        // Stopped before the reset, since a routine left waiting would later write its draw into
        // the cleared record.
        StopRoutine(record.requestRoutine);
        record.Reset();
    }
}

void MoPubAdManager::DestroyInterstitialAd(const std::string& adUnitId) {
    AdRequestData* r = Find(interstitialAdUnitRequestMapping, adUnitId);
    if (!r) return;
    StopRoutine(r->requestRoutine);
    // The record itself stays in the table, so the unit can be requested again without another
    // setup.
    r->requestStatus = AdRequestStatus::NONE;
}

void MoPubAdManager::RequestInterstitialAd(const std::string& adUnitId) {
    AdRequestData* r = Find(interstitialAdUnitRequestMapping, adUnitId);
    // The handle check also covers a unit between retries, whose status is NO_FILL or ERROR rather
    // than REQUESTING.
    if (!isEnabled || !r || r->requestRoutine.IsRunning()) return;
    StartRequest(Format::Interstitial, adUnitId);
}

bool MoPubAdManager::ShowInterstitialAd(const std::string& adUnitId) {
    if (!IsInterstitialReady(adUnitId)) return false;
    BC_LOG_FORMAT("ShowInterstitialAd -> adUnitId : {0}", {adUnitId});
    // Copied because a handler may destroy the string that the caller's reference points to.
    const std::string unit = adUnitId;
    // No draw is made, an interstitial show just closes. The unit is still FILLED here, so a
    // request made by a handler ends at the routine's status check and does not start a second
    // load.
    onInterstitialShowEvent.Raise(unit, AdResult::CLOSE);
    // A handler may have emptied the table.
    AdRequestData* r = Find(interstitialAdUnitRequestMapping, unit);
    // The show has already been reported, so the answer stays true even when the unit is gone.
    if (!r) return true;
    StopRoutine(r->requestRoutine);
    // The status must be NONE before StartRequest, or the new routine would take the unit for
    // loaded and end.
    r->requestStatus = AdRequestStatus::NONE;
    StartRequest(Format::Interstitial, unit);
    return true;
}

// ---------------------------------------------------------------------------------- Rewarded

void MoPubAdManager::SetupRewardedVideo(const std::vector<std::string>& units) {
    AddRewardedUnits(units);
}

void MoPubAdManager::RestartRewardedVideo() {
    for (auto& [id, record] : rewardedAdUnitRequestMapping) {
        StopRoutine(record.requestRoutine);
        record.Reset();
    }
}

bool MoPubAdManager::HasRewardedVideo(const std::string& adUnitId) {
    AdRequestData* r = Find(rewardedAdUnitRequestMapping, adUnitId);
    // Switching ads off hides a loaded video without touching its record.
    return isEnabled && r && r->requestStatus == AdRequestStatus::FILLED;
}

void MoPubAdManager::RequestRewardedVideo(const std::string& adUnitId) {
    AdRequestData* r = Find(rewardedAdUnitRequestMapping, adUnitId);
    if (!isEnabled || !r || r->requestRoutine.IsRunning()) return;
    StartRequest(Format::Rewarded, adUnitId);
}

bool MoPubAdManager::ShowRewardedVideo(const std::string& adUnitId, const std::string& from) {
    if (!HasRewardedVideo(adUnitId)) return false;
    // Stored before the event is raised, so handlers can already read it.
    rewardedShowFrom = from;
    BC_LOG_FORMAT("ShowRewardedVideo -> adUnitId : {0} - from : {1}", {adUnitId, from});
    const std::string unit = adUnitId;
    const std::string placement = from;
    // The outcome has a draw of its own, independent of the one that filled the unit.
    const int r = draws_->Draw();
    const AdResult outcome = r < 85 ? AdResult::REWARD : r < 95 ? AdResult::CLOSE : AdResult::ERROR;
    // Emptied before the outcome goes out: the facade asks for the next video while it is
    // being raised, and a unit still loaded would turn that request away for good.
    if (AdRequestData* record = Find(rewardedAdUnitRequestMapping, unit)) {
        StopRoutine(record->requestRoutine);
        record->requestStatus = AdRequestStatus::NONE;
    }
    onRewardedVideoShowEvent.Raise(unit, placement, outcome);
    // True means that a show took place, even if its outcome was ERROR; false means that no video
    // was ready.
    return true;
}

std::vector<Reward> MoPubAdManager::GetAvailableRewards(const std::string&) {
    return {};
}

void MoPubAdManager::SelectReward(const std::string& adUnitId, const Reward& selectedReward) {
    BC_LOG_FORMAT(
        "SelectReward -> adUnitId : {0} - selectedRewardLabel : {1} - selectedRewardAmount : {2}",
        {adUnitId, selectedReward.Label, std::to_string(selectedReward.Amount)});
    (void)adUnitId;
    (void)selectedReward;
}

// ------------------------------------------------------------------------------------ Banner

void MoPubAdManager::SetupBanner(const std::vector<std::string>& units) {
    EnableBanner(units);
}

void MoPubAdManager::RestartBanner() {
    for (auto& [id, record] : bannerAdUnitRequestMapping) {
        StopRoutine(record.requestRoutine);
        // DestroyBanner changes values and erases no key, so the iteration stays valid.
        DestroyBanner(id);
    }
}

void MoPubAdManager::DestroyBanner(const std::string& adUnitId) {
    AdRequestData* r = Find(bannerAdUnitRequestMapping, adUnitId);
    if (!r) return;
    r->requestStatus = AdRequestStatus::NONE;
    auto shown = bannerAdUnitShownMapping.find(adUnitId);
    // The flag becomes true even after a HideBanner, and a unit without an entry does not gain
    // one.
    if (shown != bannerAdUnitShownMapping.end()) shown->second = true;
}

void MoPubAdManager::RequestBanner(const std::string& adUnitId, AdPosition position,
                                   MaxAdSize maxAdSize) {
    if (!isEnabled) return;
    BC_LOG_FORMAT("{0} - {1} - {2}", {adUnitId, std::to_string(static_cast<int>(position)),
                                      std::to_string(static_cast<int>(maxAdSize))});
    (void)position;
    (void)maxAdSize;
    // An unknown unit leaves before DrawLoad, so it uses up no draw and gets no shown entry.
    if (!Find(bannerAdUnitRequestMapping, adUnitId)) return;
    const std::string unit = adUnitId;
    const AdRequestStatus status = DrawLoad();
    // The lookup cannot fail here: the unit was found above and no handler has run since.
    Find(bannerAdUnitRequestMapping, unit)->requestStatus = status;
    if (status == AdRequestStatus::FILLED) {
        // The reported height is 50 whatever maxAdSize asks for. Handlers run before ShowBanner,
        // which checks isEnabled again and so respects a handler that switches ads off.
        onBannerLoadedEvent.Raise(unit, 50);
        ShowBanner(unit);
    } else {
        // This clears the flag only for a moment, as the last statement sets it again; the failed
        // status is what remains of the miss.
        HideBanner(unit);
    }
    // Filled or not, the strip counts as shown, as a failed load does in the wrapper.
    if (Find(bannerAdUnitRequestMapping, unit)) bannerAdUnitShownMapping[unit] = true;
}

void MoPubAdManager::ShowBanner(const std::string& adUnitId) {
    if (!isEnabled) return;
    BC_LOG_FORMAT("ShowBanner -> adUnitId : {0} - shouldShow : true", {adUnitId});
    MarkBannerShown(adUnitId, true);
}

void MoPubAdManager::HideBanner(const std::string& adUnitId) {
    // Unlike ShowBanner this has no isEnabled check, so a banner can still be hidden while ads are
    // off.
    BC_LOG_FORMAT("HideBanner -> adUnitId : {0} - shouldShow : false", {adUnitId});
    MarkBannerShown(adUnitId, false);
}

void MoPubAdManager::RefreshBanner(const std::string& adUnitId, const std::string& keywords) {
    BC_LOG_FORMAT("RefreshBanner -> adUnitId : {0}", {adUnitId});
    (void)adUnitId;
    (void)keywords;
}

}  // namespace Development
