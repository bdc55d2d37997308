/*
 * Keeps a table per ad format from unit id to request state, and answers readiness and shown
 * questions from those tables without calling the mediation library. Enabling a format adds its
 * units as NONE. Disabling runs that format's restart step first and only then clears the table.
 * Routines started through Run are tied to the engine object in `container`, and their handles
 * gather in routines_.
 */
#include "services/ads/mo_pub_ad_manager_base.h"

#include <utility>

#include "engine/core/log.h"

// The pointer leads into the map node, so it survives later insertions but not an erase or clear
// of the table. An unknown id gives null, which callers must test.
AdRequestData* MoPubAdManagerBase::Find(std::map<std::string, AdRequestData>& table,
                                        const std::string& id) {
    auto it = table.find(id);
    return it == table.end() ? nullptr : &it->second;
}

void MoPubAdManagerBase::AddUnits(std::map<std::string, AdRequestData>& table,
                                  const std::vector<std::string>& ids) {
    // try_emplace leaves an existing entry alone, so enabling a unit twice keeps its status and
    // its running routine.
    for (const std::string& id : ids)
        table.try_emplace(id, AdRequestStatus::NONE, engine::RoutineHandle{});
}

std::vector<int> MoPubAdManagerBase::OrZero(const std::vector<int>& given) {
    // The result has at least one element, so code that picks an interval by index can rely on a
    // first and a last one.
    return given.empty() ? std::vector<int>{0} : given;
}

void MoPubAdManagerBase::StopRoutine(engine::RoutineHandle& handle) {
    handle.Stop();
    handle = {};
}

engine::RoutineHandle MoPubAdManagerBase::Run(engine::Routine routine) {
    engine::Behaviour* runner = container.get();
    // Without a runner the caller gets an empty handle and the routine never starts.
    if (!runner) {
        engine::Log::Error("MopubAdManager has no routine runner; the routine is dropped");
        return {};
    }
    // Finished handles are dropped at each start, so the list grows with the routines still
    // running and not with the number of requests made.
    std::erase_if(routines_, [](const engine::RoutineHandle& h) { return !h.IsRunning(); });
    routines_.push_back(engine::StartRoutine(runner, std::move(routine)));
    return routines_.back();
}

void MoPubAdManagerBase::Restart() {
    RestartInterstitial();
    RestartRewardedVideo();
    RestartBanner();
}

// ------------------------------------------------------------------------------ Interstitial

void MoPubAdManagerBase::EnableInterstitialAd(const std::vector<std::string>& units) {
    AddUnits(interstitialAdUnitRequestMapping, units);
}

void MoPubAdManagerBase::DisableInterstitialAd() {
    // The restart comes before the clear, while the table still lists the units and holds their
    // routine handles.
    RestartInterstitial();
    interstitialAdUnitRequestMapping.clear();
}

void MoPubAdManagerBase::SetInterstitialParameters(const std::vector<int>& intervals) {
    interstitialRequestIntervals = OrZero(intervals);
}

bool MoPubAdManagerBase::IsInterstitialReady(const std::string& adUnitId) {
    AdRequestData* r = Find(interstitialAdUnitRequestMapping, adUnitId);
    // Interstitial readiness also needs the enabled switch; banner readiness below depends on the
    // fill status alone.
    return isEnabled && r && r->requestStatus == AdRequestStatus::FILLED;
}

// ---------------------------------------------------------------------------------- Rewarded

void MoPubAdManagerBase::SetupRichMedia(const std::vector<std::string>& units) {
    SetupRewardedVideo(units);
}

void MoPubAdManagerBase::AddRewardedUnits(const std::vector<std::string>& units) {
    // The outcome is set only for a newly inserted unit, so adding a known one again does not wipe
    // a result already stored for it.
    for (const std::string& id : units)
        if (rewardedAdUnitRequestMapping
                .try_emplace(id, AdRequestStatus::NONE, engine::RoutineHandle{})
                .second)
            rewardedAdUnitResultMapping[id] = AdResult::NONE;
}

void MoPubAdManagerBase::SetRewardedVideoParameters(const std::vector<int>& intervals) {
    rewardedRequestIntervals = OrZero(intervals);
}

// ------------------------------------------------------------------------------------ Banner

void MoPubAdManagerBase::EnableBanner(const std::vector<std::string>& units) {
    // The shown flag starts true, but IsBannerShown also asks for a FILLED status, so a new banner
    // reads as not shown until it loads.
    for (const std::string& id : units)
        if (bannerAdUnitRequestMapping
                .try_emplace(id, AdRequestStatus::NONE, engine::RoutineHandle{})
                .second)
            bannerAdUnitShownMapping[id] = true;
}

void MoPubAdManagerBase::DisableBanner() {
    RestartBanner();
    bannerAdUnitRequestMapping.clear();
    bannerAdUnitShownMapping.clear();
}

bool MoPubAdManagerBase::IsBannerReady(const std::string& adUnitId) {
    AdRequestData* r = Find(bannerAdUnitRequestMapping, adUnitId);
    return r && r->requestStatus == AdRequestStatus::FILLED;
}

bool MoPubAdManagerBase::IsBannerShown(const std::string& adUnitId) {
    auto shown = bannerAdUnitShownMapping.find(adUnitId);
    return IsBannerReady(adUnitId) && shown != bannerAdUnitShownMapping.end() && shown->second;
}

void MoPubAdManagerBase::MarkBannerShown(const std::string& adUnitId, bool shown) {
    // The readiness test also keeps operator[] from creating a flag for a unit that is in no
    // table.
    if (IsBannerReady(adUnitId)) bannerAdUnitShownMapping[adUnitId] = shown;
}
