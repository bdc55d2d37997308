// The wrapper's ad units, format by format: tables and setup, the request routines, the load,
// failure and expiry callbacks, the shows and their outcomes, and the banner operations.
#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "sdk/mediation/mediation.h"
#include "services/ads/mo_pub_ad_manager.h"
#include "services/analytics/analytic_parameters.h"
#include "services/boot/bramblecast_logger.h"

namespace Production {
namespace {

// Real time since the process started; the game's time scale doesn't touch it.
float Now() {
    // The waits below are measured in real seconds too, so differences between two Now() values
    // can be passed straight to WaitForSecondsRealtime.
    return engine::Time::realtimeSinceStartup();
}

// The text is taken by value because it is lowercased in place before the search. "No Ads Found
// for this request" becomes "no ads found for this request" and matches the second phrase. The
// cast to unsigned char is needed because std::tolower is undefined for negative char values.
bool IsNoFill(std::string error) {
    for (char& c : error) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return error.find("no ads for ad unit") != std::string::npos ||
           error.find("no ads found") != std::string::npos;
}

// Both results differ from REQUESTING, so storing either one ends the wait of a request routine.
// The split matters for the status and for the analytics event name built from it.
AdRequestStatus FailureStatus(const std::string& error) {
    return IsNoFill(error) ? AdRequestStatus::NO_FILL : AdRequestStatus::ERROR;
}

void Warn(const std::exception& e) {
    engine::Log::Warning("MopubAdManager - {}", e.what());
}

}  // namespace

// ------------------------------------------------------------------------------ Interstitial

void MoPubAdManager::SetupInterstitial(const std::vector<std::string>& units) {
    sdk::Mediation::LoadInterstitialPluginsForAdUnits(units);
    AddUnits(interstitialAdUnitRequestMapping, units);
}

void MoPubAdManager::RestartInterstitial() {
    // The ids are copied first so that destroying units doesn't depend on the table staying
    // unchanged under a running loop.
    std::vector<std::string> ids;
    for (auto& [id, record] : interstitialAdUnitRequestMapping) ids.push_back(id);
    for (const std::string& id : ids) {
        if (AdRequestData* r = Find(interstitialAdUnitRequestMapping, id)) {
            StopRoutine(r->requestRoutine);
            r->Reset();
        }
        DestroyInterstitialAd(id);
    }
}

// Stops the load and clears the record, but the unit keeps its place in the table and can be
// requested again. An unknown id is ignored.
void MoPubAdManager::DestroyInterstitialAd(const std::string& adUnitId) {
    AdRequestData* r = Find(interstitialAdUnitRequestMapping, adUnitId);
    if (!r) return;
    StopRoutine(r->requestRoutine);
    r->Reset();
}

// Starts the load loop for one unit. It does nothing while ads are disabled, for an unknown id, or
// while the unit's routine still runs, which keeps it to one loop per unit.
void MoPubAdManager::RequestInterstitialAd(const std::string& adUnitId) {
    AdRequestData* r = Find(interstitialAdUnitRequestMapping, adUnitId);
    if (!isEnabled || !r || r->requestRoutine.IsRunning()) return;
    // A running routine turns a failure back into REQUESTING by itself, so a failure status found
    // here has no routine behind it. Without the reset the new routine would refuse to start,
    // since it accepts only NONE or a FILLED unit that isn't ready.
    if (r->requestStatus == AdRequestStatus::NO_FILL ||
        r->requestStatus == AdRequestStatus::ERROR) {
        BC_LOG_FORMAT(
            "Interstitial request status changed from {0} to {1}. Because request "
            "routine finished but somehow requestStatus stuck.",
            {ToString(r->requestStatus), ToString(AdRequestStatus::NONE)});
        r->Reset();
    }
    engine::RoutineHandle handle = Run(RequestInterstitialRoutine(adUnitId, 0));
    // The routine may already have ended (a ready unit); its record then holds no routine.
    if (AdRequestData* after = Find(interstitialAdUnitRequestMapping, adUnitId);
        after && handle.IsRunning())
        after->requestRoutine = handle;
}

// Loads one unit and retries until it is filled, its record disappears or the routine is stopped.
// The SDK callbacks write the result into requestStatus and this loop waits for that change. The
// id is a by-value parameter because the coroutine outlives the call that started it, and a
// reference could dangle after the first wait. The second parameter is the index of the first
// interval to use.
engine::Routine MoPubAdManager::RequestInterstitialRoutine(std::string adUnitId, int i) {
    AdRequestData* r = Find(interstitialAdUnitRequestMapping, adUnitId);
    if (!r) {
        BC_LOG_FORMAT("AdUnitId not found : {0}", {adUnitId});
        co_return;
    }
    // A unit can be marked FILLED while the SDK no longer has an ad to show; it is then loaded
    // again as if it were empty.
    if (r->requestStatus == AdRequestStatus::NONE ||
        (r->requestStatus == AdRequestStatus::FILLED && !IsInterstitialReady(adUnitId))) {
        r->requestStatus = AdRequestStatus::REQUESTING;
    } else {
        // REQUESTING and a ready FILLED unit are ordinary reasons to stop, so they end without a
        // log line.
        if (r->requestStatus != AdRequestStatus::REQUESTING &&
            r->requestStatus != AdRequestStatus::FILLED)
            BC_LOG("Interstitial request couldn't start because requestStatus : " +
                   ToString(r->requestStatus));
        r->requestRoutine = {};
        co_return;
    }
    // Looks the record up on each check instead of keeping a pointer across frames. A missing
    // record counts as settled, otherwise the wait would not end for a unit that was removed.
    auto settled = [this, adUnitId] {
        AdRequestData* r = Find(interstitialAdUnitRequestMapping, adUnitId);
        return !r || r->requestStatus != AdRequestStatus::REQUESTING;
    };
    while (true) {
        // Read again on each pass, so changed intervals apply from the next attempt. The list must
        // have at least one entry: with none, the index below would become -1.
        const std::vector<int> intervals = OrZero(interstitialRequestIntervals);
        const int n = static_cast<int>(intervals.size());
        // The list may have become shorter since the last pass, so the index is clamped again
        // before use.
        i = std::min(i, n - 1);
        // While offline the loop checks once a second and leaves the interval index alone, so lost
        // connectivity doesn't lengthen the later waits.
        if (!sdk::Mediation::IsNetworkReachable()) {
            co_await engine::WaitForSecondsRealtime(1.f);
            continue;
        }
        // The interval counts from the start of the last interstitial request, whichever unit made
        // it. With a last start at 100, an interval of 30 and the clock at 112, the wait is 18
        // seconds; at 140 the sum is -10 and is raised to 0.
        const float wait = std::max(0.f, _lastInterstitialRequestStartTime + intervals[i] - Now());
        co_await engine::WaitForSecondsRealtime(wait);
        // The record may have gone during the wait, so the earlier pointer can't be used and is
        // fetched again.
        r = Find(interstitialAdUnitRequestMapping, adUnitId);
        if (!r) co_return;
        // One timestamp serves two purposes: the shared value spaces the next request, and the
        // record's own value lets the loaded callback work out the response time.
        _lastInterstitialRequestStartTime = r->reqStartTime = Now();
        try {
            sdk::Mediation::RequestInterstitialAd(adUnitId, "", "");
        } catch (const std::exception& e) {
            Warn(e);
            r->fillData.reset();
            // When the call throws, no callback can be relied on to settle the status. Setting it
            // here lets the wait below end and leads to a retry.
            r->requestStatus = AdRequestStatus::ERROR;
        }
        // Moves to the next interval and stays on the last. With intervals 5, 10 and 30, the
        // attempts use 5, 10, 30, 30 and so on.
        i = std::min(i + 1, n - 1);
        // The status was REQUESTING before the SDK call, so a callback that arrives during the
        // call is noticed here as well.
        co_await engine::WaitUntil(settled);
        r = Find(interstitialAdUnitRequestMapping, adUnitId);
        if (!r) co_return;
        if (r->requestStatus == AdRequestStatus::FILLED) {
            r->requestRoutine = {};
            co_return;
        }
        // Covers no fill, an error and an expiry alike. If the status stayed settled, the next
        // pass would not wait for its own answer.
        r->requestStatus = AdRequestStatus::REQUESTING;
    }
}

// Setting FILLED is what lets the waiting routine finish; the routine itself is not touched here.
void MoPubAdManager::OnInterstitialLoadedEvent(const std::string& adUnitId) {
    BC_LOG_FORMAT("OnInterstitialLoadedEvent {0}", {adUnitId});
    AdRequestData* r = Find(interstitialAdUnitRequestMapping, adUnitId);
    if (!r) return;
    if (!r->fillData) r->fillData = std::make_shared<AdRequestFillData>();
    r->fillData->responseTime = Now() - r->reqStartTime;
    r->requestStatus = AdRequestStatus::FILLED;
    SendAnalyticEvent("AD_INT_REQ_" + ToString(r->requestStatus), false, false);
}

// Records why the load failed and drops the old fill data. The retry is left to the waiting
// routine, which sees the changed status.
void MoPubAdManager::OnInterstitialFailedEvent(const std::string& adUnitId,
                                               const std::string& error) {
    BC_LOG_FORMAT("OnInterstitialFailedEvent {0} load interstitial {1}", {adUnitId, error});
    AdRequestData* r = Find(interstitialAdUnitRequestMapping, adUnitId);
    if (!r) return;
    r->fillData.reset();
    r->requestStatus = FailureStatus(error);
    SendAnalyticEvent("AD_INT_REQ_" + ToString(r->requestStatus), false, false);
}

// Marks the unit empty without asking for a new ad. A routine that is still waiting treats NONE as
// settled and tries again; otherwise the next RequestInterstitialAd starts from here.
void MoPubAdManager::OnInterstitialExpiredEvent(const std::string& adUnitId) {
    BC_LOG_FORMAT("OnInterstitialExpiredEvent {0}", {adUnitId});
    if (AdRequestData* r = Find(interstitialAdUnitRequestMapping, adUnitId))
        r->requestStatus = AdRequestStatus::NONE;
}

// Returns true once the show has been handed to the SDK. The final outcome comes later through
// onInterstitialShowEvent, raised with CLOSE on dismissal.
bool MoPubAdManager::ShowInterstitialAd(const std::string& adUnitId) {
    if (!IsInterstitialReady(adUnitId)) return false;
    // at() throws for an id outside the table, so this line relies on IsInterstitialReady being
    // false for such ids.
    AdRequestData& r = interstitialAdUnitRequestMapping.at(adUnitId);
    // Holding a shared pointer keeps the fill data alive after the record is reset, because the
    // accounting further down still needs it.
    const std::shared_ptr<AdRequestFillData> fill =
        r.fillData ? r.fillData : std::make_shared<AdRequestFillData>();
    std::string failure;
    try {
        sdk::Mediation::ShowInterstitialAd(adUnitId);
    } catch (const std::exception& e) {
        failure = e.what();
        // An empty string means success below, so an exception without a message is given some
        // text.
        if (failure.empty()) failure = "show failed";
    }
    // Emptied before anything is reported, so a caller that asks for the next ad at once
    // finds the unit ready to load.
    StopRoutine(r.requestRoutine);
    r.Reset();
    if (!failure.empty()) {
        engine::Log::Warning("MopubAdManager - {}", failure);
        // A failed show is reported twice: by the event and by the false return value.
        onInterstitialShowEvent.Raise(adUnitId, AdResult::ERROR);
        return false;
    }
    AccountShowStart(Format::Interstitial, adUnitId, "", *fill);
    return true;
}

void MoPubAdManager::OnInterstitialDismissedEvent(const std::string& adUnitId) {
    BC_LOG_FORMAT("OnInterstitialDismissedEvent {0}", {adUnitId});
    SendAnalyticEvent("AD_INT_SHOW_" + ToString(AdResult::CLOSE), true, true);
    onInterstitialShowEvent.Raise(adUnitId, AdResult::CLOSE);
}

// ---------------------------------------------------------------------------------- Rewarded

void MoPubAdManager::SetupRewardedVideo(const std::vector<std::string>& units) {
    sdk::Mediation::LoadRewardedVideoPluginsForAdUnits(units);
    AddRewardedUnits(units);
}

// Only the contents of the records change here, so the table can be walked directly. The shared
// handle is stopped as well, after the handles of the units.
void MoPubAdManager::RestartRewardedVideo() {
    for (auto& [id, record] : rewardedAdUnitRequestMapping) {
        StopRoutine(record.requestRoutine);
        record.Reset();
    }
    StopRoutine(requestRewardedAdRoutine);
}

// An exception from the SDK is logged and treated as no ad, so callers have only a yes or no to
// handle.
bool MoPubAdManager::HasRewardedVideo(const std::string& adUnitId) {
    if (!isEnabled) return false;
    try {
        return sdk::Mediation::HasRewardedVideo(adUnitId);
    } catch (const std::exception& e) {
        Warn(e);
        return false;
    }
}

// Works like RequestInterstitialAd, but also keeps a shared handle to the rewarded routine started
// last.
void MoPubAdManager::RequestRewardedVideo(const std::string& adUnitId) {
    AdRequestData* r = Find(rewardedAdUnitRequestMapping, adUnitId);
    if (!isEnabled || !r || r->requestRoutine.IsRunning()) return;
    if (r->requestStatus == AdRequestStatus::NO_FILL ||
        r->requestStatus == AdRequestStatus::ERROR) {
        BC_LOG_FORMAT(
            "Rewarded request status changed from {0} to {1}. Because request routine "
            "finished but somehow requestStatus stuck.",
            {ToString(r->requestStatus), ToString(AdRequestStatus::NONE)});
        // The shared handle is stopped only when it is no other unit's running request.
        bool another = false;
        // Suppose unit A is stuck on an error while unit B is loading: B's running handle sets the
        // flag, and the shared routine is left alone.
        for (auto& [id, record] : rewardedAdUnitRequestMapping)
            another = another || (id != adUnitId && record.requestRoutine.IsRunning());
        if (!another) StopRoutine(requestRewardedAdRoutine);
        r->Reset();
    }
    engine::RoutineHandle handle = Run(RequestRewardedAdRoutine(adUnitId, 0));
    if (AdRequestData* after = Find(rewardedAdUnitRequestMapping, adUnitId);
        after && handle.IsRunning()) {
        // The handle is stored both in the record and in the shared member. If A starts and then
        // B, each record has its own handle and the shared one refers to B.
        after->requestRoutine = handle;
        requestRewardedAdRoutine = handle;
    }
}

// Follows the same steps as RequestInterstitialRoutine, with its own interval list and last start
// time, so interstitial requests don't delay rewarded ones. It also clears the shared handle when
// it ends early or with a fill.
engine::Routine MoPubAdManager::RequestRewardedAdRoutine(std::string adUnitId, int i) {
    AdRequestData* r = Find(rewardedAdUnitRequestMapping, adUnitId);
    if (!r) {
        BC_LOG_FORMAT("AdUnitId not found : {0}", {adUnitId});
        co_return;
    }
    if (r->requestStatus == AdRequestStatus::NONE ||
        (r->requestStatus == AdRequestStatus::FILLED && !HasRewardedVideo(adUnitId))) {
        r->requestStatus = AdRequestStatus::REQUESTING;
    } else {
        if (r->requestStatus != AdRequestStatus::REQUESTING &&
            r->requestStatus != AdRequestStatus::FILLED)
            BC_LOG("Rewarded request couldn't start because requestStatus : " +
                   ToString(r->requestStatus));
        r->requestRoutine = {};
        requestRewardedAdRoutine = {};
        co_return;
    }
    auto settled = [this, adUnitId] {
        AdRequestData* r = Find(rewardedAdUnitRequestMapping, adUnitId);
        return !r || r->requestStatus != AdRequestStatus::REQUESTING;
    };
    while (true) {
        const std::vector<int> intervals = OrZero(rewardedRequestIntervals);
        const int n = static_cast<int>(intervals.size());
        i = std::min(i, n - 1);
        if (!sdk::Mediation::IsNetworkReachable()) {
            co_await engine::WaitForSecondsRealtime(1.f);
            continue;
        }
        const float wait = std::max(0.f, _lastRewardedRequestStartTime + intervals[i] - Now());
        co_await engine::WaitForSecondsRealtime(wait);
        r = Find(rewardedAdUnitRequestMapping, adUnitId);
        if (!r) co_return;
        _lastRewardedRequestStartTime = r->reqStartTime = Now();
        try {
            // 99999: the library's value for no location.
            sdk::Mediation::RequestRewardedVideo(adUnitId, "", "", 99999, 99999, "");
        } catch (const std::exception& e) {
            Warn(e);
            // Settles the status by hand so that the wait below ends and the next pass retries.
            r->requestStatus = AdRequestStatus::ERROR;
        }
        i = std::min(i + 1, n - 1);
        co_await engine::WaitUntil(settled);
        r = Find(rewardedAdUnitRequestMapping, adUnitId);
        if (!r) co_return;
        if (r->requestStatus == AdRequestStatus::FILLED) {
            r->requestRoutine = {};
            requestRewardedAdRoutine = {};
            co_return;
        }
        // Has to be REQUESTING again before the next attempt, or the settled check would pass at
        // once.
        r->requestStatus = AdRequestStatus::REQUESTING;
    }
}

void MoPubAdManager::OnRewardedVideoLoadedEvent(const std::string& adUnitId) {
    BC_LOG_FORMAT("OnRewardedVideoLoadedEvent {0}", {adUnitId});
    AdRequestData* r = Find(rewardedAdUnitRequestMapping, adUnitId);
    if (!r) return;
    if (!r->fillData) r->fillData = std::make_shared<AdRequestFillData>();
    r->fillData->responseTime = Now() - r->reqStartTime;
    r->requestStatus = AdRequestStatus::FILLED;
    SendAnalyticEvent("AD_REW_REQ_" + ToString(r->requestStatus), false, false);
}

void MoPubAdManager::OnRewardedVideoFailedEvent(const std::string& adUnitId,
                                                const std::string& error) {
    BC_LOG_FORMAT("OnRewardedVideoFailedEvent {0} load rewarded video {1}", {adUnitId, error});
    AdRequestData* r = Find(rewardedAdUnitRequestMapping, adUnitId);
    if (!r) return;
    r->fillData.reset();
    r->requestStatus = FailureStatus(error);
    SendAnalyticEvent("AD_REW_REQ_" + ToString(r->requestStatus), false, false);
}

// Unlike an expired interstitial, an expired rewarded ad is requested again immediately.
void MoPubAdManager::OnRewardedVideoExpiredEvent(const std::string& adUnitId) {
    BC_LOG_FORMAT("OnRewardedVideoExpiredEvent {0}", {adUnitId});
    AdRequestData* r = Find(rewardedAdUnitRequestMapping, adUnitId);
    if (!r) return;
    // Must come before the request: the routine would turn away a FILLED unit that the SDK still
    // reports as available. If a routine is already running, the request returns at once and that
    // routine picks up the NONE status itself.
    r->requestStatus = AdRequestStatus::NONE;
    RequestRewardedVideo(adUnitId);
}

// Starts the show and remembers where it was asked from. After a successful start, the reward and
// failed-to-play callbacks note the result and OnRewardedVideoClosedEvent reports it.
bool MoPubAdManager::ShowRewardedVideo(const std::string& adUnitId, const std::string& from) {
    if (!HasRewardedVideo(adUnitId)) return false;
    // Stored before the SDK call because the close callback reads it for both the analytics and
    // the event.
    rewardedShowFrom = from;
    // May be null: HasRewardedVideo asks the SDK and doesn't look in this table, so the code below
    // checks the pointer.
    AdRequestData* r = Find(rewardedAdUnitRequestMapping, adUnitId);
    const std::shared_ptr<AdRequestFillData> fill =
        r && r->fillData ? r->fillData : std::make_shared<AdRequestFillData>();
    std::string failure;
    try {
        sdk::Mediation::ShowRewardedVideo(adUnitId, "");
    } catch (const std::exception& e) {
        failure = e.what();
        if (failure.empty()) failure = "show failed";
    }
    // The record is emptied before the outcome is raised, so a handler may request the next ad
    // straight away.
    if (r) {
        StopRoutine(r->requestRoutine);
        r->Reset();
    }
    if (!failure.empty()) {
        engine::Log::Warning("MopubAdManager - {}", failure);
        onRewardedVideoShowEvent.Raise(adUnitId, from, AdResult::ERROR);
        return false;
    }
    AccountShowStart(Format::Rewarded, adUnitId, from, *fill);
    return true;
}

// Only notes that the reward was earned; listeners hear of it when the video closes. The label and
// amount go to the log and are not passed on.
void MoPubAdManager::OnRewardedVideoReceivedRewardEvent(const std::string& adUnitId,
                                                        const std::string& label, float amount) {
    BC_LOG_FORMAT("OnRewardedVideoReceivedRewardEvent {0} {1} {2}",
                  {adUnitId, label, std::to_string(amount)});
    (void)label;
    (void)amount;
    auto it = rewardedAdUnitResultMapping.find(adUnitId);
    if (it != rewardedAdUnitResultMapping.end()) it->second = AdResult::REWARD;
}

// Notes the failure for the close callback to report. The last note wins, so a failure that
// follows a reward replaces it.
void MoPubAdManager::OnRewardedVideoFailedToPlayEvent(const std::string& adUnitId,
                                                      const std::string& error) {
    BC_LOG_FORMAT("OnRewardedVideoFailedToPlayEvent {0} {1}", {adUnitId, error});
    (void)error;
    auto it = rewardedAdUnitResultMapping.find(adUnitId);
    if (it != rewardedAdUnitResultMapping.end()) it->second = AdResult::ERROR;
}

// Turns the noted result into one outcome and clears it for the next show. A video closed with
// neither a reward nor a failure noted is reported as CLOSE. An id without an entry in the result
// table is ignored.
void MoPubAdManager::OnRewardedVideoClosedEvent(const std::string& adUnitId) {
    BC_LOG_FORMAT("OnRewardedVideoClosedEvent {0}", {adUnitId});
    auto it = rewardedAdUnitResultMapping.find(adUnitId);
    if (it == rewardedAdUnitResultMapping.end()) return;
    // The analytics event depends on a listener too; without one nothing is sent, but the stored
    // result is still cleared below.
    if (onRewardedVideoShowEvent.HasListeners()) {
        const AdResult outcome = it->second == AdResult::REWARD  ? AdResult::REWARD
                                 : it->second == AdResult::ERROR ? AdResult::ERROR
                                                                 : AdResult::CLOSE;
        AnalyticParameters parameters{{"from", rewardedShowFrom}};
        SendAnalyticEvent("AD_REW_SHOW_" + ToString(outcome), parameters, true, true);
        // A handler may start another video, which overwrites rewardedShowFrom while this event is
        // still being raised. The copy keeps the value steady for all listeners.
        const std::string from = rewardedShowFrom;
        onRewardedVideoShowEvent.Raise(adUnitId, from, outcome);
    }
    // A handler may have changed the tables.
    it = rewardedAdUnitResultMapping.find(adUnitId);
    // Otherwise an old REWARD could be reported for a later video that was closed early.
    if (it != rewardedAdUnitResultMapping.end()) it->second = AdResult::NONE;
}

// Copies the SDK's rewards into the wrapper's own type in the same order. Exceptions are not
// caught here and reach the caller.
std::vector<Reward> MoPubAdManager::GetAvailableRewards(const std::string& adUnitId) {
    std::vector<Reward> out;
    for (const sdk::MediationReward& r : sdk::Mediation::GetAvailableRewards(adUnitId))
        out.push_back({r.label, r.amount});
    return out;
}

void MoPubAdManager::SelectReward(const std::string& adUnitId, const Reward& selectedReward) {
    sdk::Mediation::SelectReward(adUnitId, {selectedReward.Label, selectedReward.Amount});
}

// ------------------------------------------------------------------------------------ Banner

void MoPubAdManager::SetupBanner(const std::vector<std::string>& units) {
    sdk::Mediation::LoadBannerPluginsForAdUnits(units);
    EnableBanner(units);
}

void MoPubAdManager::RestartBanner() {
    std::vector<std::string> ids;
    for (auto& [id, record] : bannerAdUnitRequestMapping) ids.push_back(id);
    for (const std::string& id : ids) {
        // DestroyBanner doesn't call StopRoutine, so the routine is stopped here before the record
        // is reset.
        if (AdRequestData* r = Find(bannerAdUnitRequestMapping, id)) StopRoutine(r->requestRoutine);
        DestroyBanner(id);
    }
}

// Clears the record but leaves the unit in its tables, so it can be requested again. The SDK is
// asked to destroy the banner only when the status shows that something happened to it.
void MoPubAdManager::DestroyBanner(const std::string& adUnitId) {
    AdRequestData* r = Find(bannerAdUnitRequestMapping, adUnitId);
    if (!r) return;
    if (r->requestStatus != AdRequestStatus::NONE) sdk::Mediation::DestroyBanner(adUnitId);
    r->Reset();
    auto shown = bannerAdUnitShownMapping.find(adUnitId);
    // Puts the flag back to true, undoing an earlier hide. Using find instead of operator[] avoids
    // adding an entry for an id that has none.
    if (shown != bannerAdUnitShownMapping.end()) shown->second = true;
}

// Makes a single SDK call with no routine, spacing or retry. The answer arrives in OnAdLoadedEvent
// or OnAdFailedEvent.
void MoPubAdManager::RequestBanner(const std::string& adUnitId, AdPosition position,
                                   MaxAdSize maxAdSize) {
    (void)maxAdSize;  // every banner is asked for at 320 x 50
    if (!isEnabled || !Find(bannerAdUnitRequestMapping, adUnitId)) return;
    // The position is converted by number, so AdPosition and sdk::BannerPosition must keep
    // matching values; reordering one of them would move banners without a compile error.
    sdk::Mediation::RequestBanner(adUnitId, static_cast<sdk::BannerPosition>(position),
                                  sdk::BannerSize::Width320Height50, "", "");
}

void MoPubAdManager::ShowBanner(const std::string& adUnitId) {
    if (!isEnabled) return;
    sdk::Mediation::ShowBanner(adUnitId, true);
    MarkBannerShown(adUnitId, true);
}

// Has no isEnabled check, unlike ShowBanner, so a visible banner can still be taken down after ads
// are disabled.
void MoPubAdManager::HideBanner(const std::string& adUnitId) {
    sdk::Mediation::ShowBanner(adUnitId, false);
    MarkBannerShown(adUnitId, false);
}

void MoPubAdManager::RefreshBanner(const std::string& adUnitId, const std::string& keywords) {
    sdk::Mediation::RefreshBanner(adUnitId, keywords, "");
}

// The status is set before the event is raised, so a handler already finds the unit filled. The
// record pointer isn't used after the event, since a handler may change the table; the fill report
// is given the id instead.
void MoPubAdManager::OnAdLoadedEvent(const std::string& adUnitId, float height) {
    BC_LOG_FORMAT("OnAdLoadedEvent {0} {1}", {adUnitId, std::to_string(height)});
    AdRequestData* r = Find(bannerAdUnitRequestMapping, adUnitId);
    if (!r) return;
    if (!r->fillData) r->fillData = std::make_shared<AdRequestFillData>();
    r->requestStatus = AdRequestStatus::FILLED;
    onBannerLoadedEvent.Raise(adUnitId, height);
    StartBannerFillReport(adUnitId);
}

// Records and reports the failure without starting a new request. The shown flag returns to true,
// as it does in DestroyBanner.
void MoPubAdManager::OnAdFailedEvent(const std::string& adUnitId, const std::string& error) {
    BC_LOG_FORMAT("OnAdFailedEvent {0} {1}", {adUnitId, error});
    AdRequestData* r = Find(bannerAdUnitRequestMapping, adUnitId);
    if (!r) return;
    r->requestStatus = FailureStatus(error);
    SendAnalyticEvent("AD_BANNER_REQ_" + ToString(r->requestStatus), false, false);
    auto shown = bannerAdUnitShownMapping.find(adUnitId);
    if (shown != bannerAdUnitShownMapping.end()) shown->second = true;
}

}  // namespace Production
