#pragma once
// The ad manager behind the advertising facade, its operations in slot order. An event's
// subscribe and unsubscribe are the event's own Add and Remove. Implementations report every
// close through the two show events; the facade turns them into its game-facing events.
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "services/ads/ad_position.h"
#include "services/ads/ad_result.h"
#include "services/ads/mo_pub_ad_manager_config.h"
#include "services/ads/reward.h"

namespace engine {
class Behaviour;
}

class IAdManager {
public:
    virtual ~IAdManager() = default;

    // (ad unit id) once the mediation service has started.
    engine::Event<const std::string&> OnSdkInitializedEvent;
    virtual void InitializeMoPub(engine::Behaviour* container, const MoPubAdManagerConfig& settings,
                                 bool isConsentGiven) = 0;
    virtual bool IsMoPubSdkInitialized() = 0;
    virtual void ReportApplicationOpen(const std::string& iTunesAppId) = 0;
    virtual void SetMopubStatus(bool enabled) = 0;
    virtual void Restart() = 0;

    // (ad unit id, height)
    engine::Event<const std::string&, float> OnBannerLoadedEvent;
    virtual void RequestBanner(const std::string& adUnitId, AdPosition position,
                               MaxAdSize maxAdSize) = 0;
    virtual bool IsBannerReady(const std::string& adUnitId) = 0;
    virtual bool IsBannerShown(const std::string& adUnitId) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;
    virtual bool IsBannerEnabled() = 0;
    virtual void DisableBanner() = 0;
    virtual void EnableBanner() = 0;

    // (unit id, result)
    engine::Event<const std::string&, AdResult> OnInterstitialShowEvent;
    virtual void SetInterstitialParameters(const std::vector<int>& requestWaitIntervals) = 0;
    virtual void RequestInterstitialAd(const std::string& adUnitId) = 0;
    // Shows only when the pacing allows and one is ready.
    virtual void ShowInterstitialAd(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
    virtual void DisableInterstitial() = 0;
    virtual void EnableInterstitial() = 0;
    virtual bool IsInterstitialEnabled() = 0;

    // (unit id, placement given at the show, result)
    engine::Event<const std::string&, const std::string&, AdResult> OnRewardedVideoShowEvent;
    virtual void SetRewardedVideoParameters(const std::vector<int>& requestWaitIntervals) = 0;
    virtual void RequestRewardedVideo(const std::string& adUnitId) = 0;
    // Shows only when one is ready; a show that cannot start reports nothing.
    virtual void ShowRewardedVideo(const std::string& adUnitId, const std::string& from) = 0;
    virtual bool HasRewardedVideo(const std::string& adUnitId) = 0;
    virtual std::vector<Reward> GetAvailableRewards(const std::string& adUnitId) = 0;
    virtual void SelectReward(const std::string& adUnitId, const Reward& selectedReward) = 0;

    // Raised at the end of every Restart. Not one of the slots, but every ad manager offers it.
    engine::Event<> Restarted;
};
