#pragma once
// The offline twin of the ad manager: no mediation service, analytics or pacing. Every show
// answers inside the call:
// - an interstitial closes at once (nothing while interstitials are disabled);
// - a rewarded video draws 0 to 99 and closes without reward at 10 or less, rewards above.
// It keeps one development mediation twin, relays that twin's banner loads and sets its enable
// switch; it calls nothing else of it. No opportunities, counters, background time or show gap.
#include <memory>
#include <string>
#include <vector>

#include "services/ads/i_ad_manager.h"
#include "services/devtwins/twin_draws.h"

namespace Development {

class MoPubAdManager;

class AdManager final : public IAdManager {
public:
    // Without draws it takes seeded ones; the twin it keeps has its own.
    explicit AdManager(std::unique_ptr<TwinDraws> draws = nullptr);
    ~AdManager() override;
    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;

    void InitializeMoPub(engine::Behaviour* container, const MoPubAdManagerConfig& settings,
                         bool isConsentGiven) override;
    bool IsMoPubSdkInitialized() override { return true; }
    void ReportApplicationOpen(const std::string& iTunesAppId) override;
    void SetMopubStatus(bool enabled) override;
    void Restart() override;

    void RequestBanner(const std::string& adUnitId, AdPosition position,
                       MaxAdSize maxAdSize) override;
    bool IsBannerReady(const std::string&) override { return isBannerReady; }
    bool IsBannerShown(const std::string&) override { return isBannerShown; }
    void ShowBanner(const std::string&) override { isBannerShown = true; }
    void HideBanner(const std::string&) override { isBannerShown = false; }
    void DestroyBanner(const std::string& adUnitId) override;
    bool IsBannerEnabled() override { return isBannerEnabled; }
    void DisableBanner() override { isBannerEnabled = false; }
    void EnableBanner() override { isBannerEnabled = true; }

    void SetInterstitialParameters(const std::vector<int>&) override {}
    void RequestInterstitialAd(const std::string& adUnitId) override;
    void ShowInterstitialAd(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string&) override { return !isInterstitialDisabled; }
    void DestroyInterstitialAd(const std::string& adUnitId);
    void DisableInterstitial() override { isInterstitialDisabled = true; }
    void EnableInterstitial() override { isInterstitialDisabled = false; }
    bool IsInterstitialEnabled() override { return !isInterstitialDisabled; }

    void SetRewardedVideoParameters(const std::vector<int>&) override {}
    void RequestRewardedVideo(const std::string& adUnitId) override;
    void ShowRewardedVideo(const std::string& adUnitId, const std::string& from) override;
    bool HasRewardedVideo(const std::string&) override { return true; }
    std::vector<Reward> GetAvailableRewards(const std::string& adUnitId) override;
    void SelectReward(const std::string& adUnitId, const Reward& selectedReward) override;

    // The one development mediation twin.
    Development::MoPubAdManager& MoPubAdManager() { return *mopub_; }
    // The source of the rewarded outcomes.
    void SetDraws(std::unique_ptr<TwinDraws> draws);

    std::vector<std::string> interstitialMoPubAdUnits;
    std::vector<std::string> rewardedVideoMoPubAdUnits;
    std::vector<std::string> bannerMoPubAdUnits;
    std::vector<std::string> rewardedRichMediaMoPubAdUnits;
    bool isBannerReady = false;
    bool isBannerShown = false;
    bool isBannerEnabled = true;
    // Game time in whole seconds of the last interstitial shown.
    int interstitialCycleStartTime = 0;
    bool isInterstitialDisabled = false;

private:
    std::unique_ptr<Development::MoPubAdManager> mopub_;
    std::unique_ptr<TwinDraws> draws_;
    engine::EventToken bannerToken_;
};

}  // namespace Development
