#pragma once
// Ads without an ad network: a rewarded video is always ready and pays REWARD after a short
// simulated ad (unscaled time, so a paused game still gets it); an interstitial closes at once.
#include <memory>
#include <vector>

#include "services/ads/i_ad_manager.h"

class OfflineAdManager final : public IAdManager {
public:
    static constexpr double kRewardedAdSeconds = 1.0;

    OfflineAdManager();
    ~OfflineAdManager() override;

    void InitializeMoPub(engine::Behaviour* container, const MoPubAdManagerConfig& settings,
                         bool isConsentGiven) override;
    bool IsMoPubSdkInitialized() override;
    void ReportApplicationOpen(const std::string& iTunesAppId) override;
    void SetMopubStatus(bool enabled) override;
    void Restart() override;
    void RequestBanner(const std::string& adUnitId, AdPosition position,
                       MaxAdSize maxAdSize) override;
    bool IsBannerReady(const std::string& adUnitId) override;
    bool IsBannerShown(const std::string& adUnitId) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;
    bool IsBannerEnabled() override;
    void DisableBanner() override;
    void EnableBanner() override;
    void SetInterstitialParameters(const std::vector<int>& requestWaitIntervals) override;
    void DisableInterstitial() override;
    void EnableInterstitial() override;
    bool IsInterstitialEnabled() override;
    void SetRewardedVideoParameters(const std::vector<int>& requestWaitIntervals) override;
    std::vector<Reward> GetAvailableRewards(const std::string& adUnitId) override;
    void SelectReward(const std::string& adUnitId, const Reward& selectedReward) override;
    bool HasRewardedVideo(const std::string& adUnitId) override;
    void ShowRewardedVideo(const std::string& adUnitId, const std::string& from) override;
    void RequestRewardedVideo(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) override;
    void ShowInterstitialAd(const std::string& adUnitId) override;
    void RequestInterstitialAd(const std::string& adUnitId) override;

    bool rewardedShowing() const { return showing_; }

private:
    // Cleared when the manager dies, so a simulated ad still running never calls back into it.
    std::shared_ptr<OfflineAdManager*> self_;
    bool showing_ = false;
};
