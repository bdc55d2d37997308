/*
 * Lets the ad manager drive banners, interstitials and rewarded videos without touching the
 * mediation library itself. Initialize starts the service, the Setup calls hand over lists of
 * units, and the request and show calls work on one ad unit id at a time. Outcomes come back
 * through events that pure virtual accessors return by reference, so the implementation owns the
 * event objects and a subscriber must add itself to the returned reference, not to a copy.
 */
#pragma once
// The mediation wrapper as the ad manager reaches it, in slot order. An event's subscribe and
// unsubscribe are the event's own Add and Remove.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "services/ads/ad_position.h"
#include "services/ads/ad_result.h"
#include "services/ads/reward.h"

class IMoPubAdManager {
public:
    // Deletion through this interface must reach the implementation, whose destructor unsubscribes
    // from the library and stops its routines.
    virtual ~IMoPubAdManager() = default;

    // An empty anyAdUnitId starts no mediation service, and a later call with an id still can. The
    // container runs the implementation's routines, so it has to stay valid while they wait.
    virtual void Initialize(engine::Behaviour* container, const std::string& anyAdUnitId,
                            bool isConsentGiven) = 0;
    virtual bool IsSdkInitialized() = 0;
    virtual void EnableLocationSupport(bool shouldUseLocation) = 0;
    virtual void ReportApplicationOpen(const std::string& iTunesAppId) = 0;
    virtual std::string GetSdkName() = 0;
    virtual void SetStatus(bool enabled) = 0;
    virtual void Restart() = 0;
    virtual void RestartInterstitial() = 0;
    virtual void RestartRewardedVideo() = 0;
    virtual void RestartBanner() = 0;

    // (ad unit id, height)
    virtual engine::Event<const std::string&, float>& OnBannerLoadedEvent() = 0;
    virtual void SetupBanner(const std::vector<std::string>& bannerAdUnits) = 0;
    virtual void RequestBanner(const std::string& adUnitId, AdPosition position,
                               MaxAdSize maxAdSize) = 0;
    virtual bool IsBannerReady(const std::string& adUnitId) = 0;
    virtual bool IsBannerShown(const std::string& adUnitId) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void RefreshBanner(const std::string& adUnitId, const std::string& keywords) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;
    virtual void DisableBanner() = 0;
    // Needs the unit list again, unlike DisableBanner, so the caller has to keep the ids at hand
    // after SetupBanner.
    virtual void EnableBanner(const std::vector<std::string>& bannerAdUnits) = 0;
    virtual bool IsBannerEnabled() = 0;

    // (ad unit id, result)
    virtual engine::Event<const std::string&, AdResult>& OnInterstitialShowEvent() = 0;
    virtual void SetupInterstitial(const std::vector<std::string>& interstitialAdUnits) = 0;
    // With intervals 2, 5 and 10, attempts 0, 1 and 2 use 2, 5 and 10 seconds, and attempt 7 still
    // uses 10 because the last entry repeats.
    virtual void SetInterstitialParameters(const std::vector<int>& requestWaitIntervals) = 0;
    virtual void RequestInterstitialAd(const std::string& adUnitId) = 0;
    // True when the show started; a show that failed has reported ERROR by then.
    virtual bool ShowInterstitialAd(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
    virtual void DestroyInterstitialAd(const std::string& adUnitId) = 0;
    virtual void DisableInterstitialAd() = 0;
    virtual void EnableInterstitialAd(const std::vector<std::string>& interstitialAdUnits) = 0;
    virtual bool IsInterstitialEnabled() = 0;

    // (ad unit id, placement, result)
    virtual engine::Event<const std::string&, const std::string&, AdResult>&
    OnRewardedVideoShowEvent() = 0;
    virtual void SetupRichMedia(const std::vector<std::string>& richMediaAdUnits) = 0;
    virtual void SetupRewardedVideo(const std::vector<std::string>& rewardedAdUnits) = 0;
    virtual void SetRewardedVideoParameters(const std::vector<int>& requestWaitIntervals) = 0;
    virtual void RequestRewardedVideo(const std::string& adUnitId) = 0;
    // True when the show started; a show that failed has reported ERROR by then.
    virtual bool ShowRewardedVideo(const std::string& adUnitId, const std::string& from) = 0;
    virtual bool HasRewardedVideo(const std::string& adUnitId) = 0;
    virtual std::vector<Reward> GetAvailableRewards(const std::string& adUnitId) = 0;
    virtual void SelectReward(const std::string& adUnitId, const Reward& selectedReward) = 0;
};
