#pragma once
// The production ad manager: between the advertising facade and the mediation wrapper.
//
// Rules it keeps:
// - Every show request is a show opportunity. One more than 1 s after the previous reported one
//   of its format is reported to attribution and analytics with the seconds since that one (or
//   since start-up for the first), less the background time in between; a closer one is not
//   reported and does not move the stored time, but still shows when the rules allow.
// - An interstitial shows only when the pacing utility allows it and one is loaded.
// - The shown-ad counters grow only for a show the wrapper reports as started.
// - Attempt times, background time and the disabled mark survive restarts; the unit ids are read
//   afresh from the settings at each restart.
#include <memory>
#include <string>
#include <vector>

#include "services/ads/i_ad_manager.h"

namespace Production {

class MoPubAdManager;

class AdManager final : public IAdManager {
public:
    // Without a wrapper it makes its own.
    explicit AdManager(std::unique_ptr<Production::MoPubAdManager> wrapper = nullptr);
    ~AdManager() override;
    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;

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
    void RequestInterstitialAd(const std::string& adUnitId) override;
    void ShowInterstitialAd(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) override;
    void DestroyInterstitialAd(const std::string& adUnitId);
    void DisableInterstitial() override;
    void EnableInterstitial() override;
    bool IsInterstitialEnabled() override;

    void SetRewardedVideoParameters(const std::vector<int>& requestWaitIntervals) override;
    void RequestRewardedVideo(const std::string& adUnitId) override;
    void ShowRewardedVideo(const std::string& adUnitId, const std::string& from) override;
    bool HasRewardedVideo(const std::string& adUnitId) override;
    std::vector<Reward> GetAvailableRewards(const std::string& adUnitId) override;
    void SelectReward(const std::string& adUnitId, const Reward& selectedReward) override;

    // The one mediation wrapper.
    Production::MoPubAdManager& MoPubAdManager() { return *mopub_; }

    std::vector<std::string> interstitialMoPubAdUnits;
    std::vector<std::string> rewardedVideoMoPubAdUnits;
    std::vector<std::string> bannerMoPubAdUnits;
    std::vector<std::string> rewardedRichMediaMoPubAdUnits;
    float _lastIntShowAttemptTime = -1;
    float _lastRewShowAttemptTime = -1;
    float _backgroundTimeCounter = 0;
    float _totalBackgroundTime = 0;
    bool isInterstitialDisabled = false;

private:
    void OnApplicationPauseStatusChanged(bool isPaused);
    // Reports one opportunity when more than 1 s has passed since the last reported one of the
    // format; `lastTime` and `backgroundAtLast` are that format's.
    void ReportOpportunity(float& lastTime, float& backgroundAtLast, const std::string& token,
                           const std::string& status, const std::string& analyticsEvent,
                           const std::string* from);
    void SendAnalyticEvent(const std::string& eventName);

    std::unique_ptr<Production::MoPubAdManager> mopub_;
    // `_totalBackgroundTime` when each format's last opportunity was reported.
    float intBackgroundAtLastOpp_ = 0;
    float rewBackgroundAtLastOpp_ = 0;
    bool pauseRecorded_ = false;
    engine::EventToken pauseToken_;
    std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace Production
