#pragma once
// An ad manager for tests: it records every call, answers readiness as told, and ends a rewarded
// show only when the test says how.
#include <string>
#include <vector>

#include "services/ads/i_ad_manager.h"

namespace services::testing {

class RecordingAdManager final : public IAdManager {
public:
    struct Call {
        std::string op;  // "HasRewardedVideo", "ShowRewardedVideo", "ShowInterstitialAd", ...
        std::string unit;
        std::string from;
    };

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

    // Ends the show in progress with this result; false when none is in progress.
    bool FinishRewarded(AdResult result);
    bool rewardedShowing() const { return showing_; }
    // Closes the last interstitial shown.
    void CloseInterstitial(AdResult result = AdResult::CLOSE);

    int Count(const std::string& op) const;
    const std::vector<Call>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

    bool rewardedReady = true;
    bool interstitialReady = true;
    bool sdkInitialized = true;
    bool bannerReady = false;
    // The state the banner and interstitial switches leave.
    bool bannerShown = false;
    bool bannerEnabled = true;
    bool interstitialEnabled = true;
    // Where and how large the last banner request asked for.
    AdPosition bannerPosition = AdPosition::TopLeft;
    MaxAdSize bannerSize = MaxAdSize::Width300Height50;
    std::vector<int> interstitialIntervals;
    std::vector<int> rewardedIntervals;

private:
    std::vector<Call> calls_;
    bool showing_ = false;
    std::string showingUnit_;
    std::string showingFrom_;
    std::string lastInterstitialUnit_;
};

}  // namespace services::testing
