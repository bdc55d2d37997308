#pragma once
// The offline twin of the mediation wrapper: no ad library, no analytics, no attribution. Loads
// and shows are simulated with fixed odds taken from its draws (0 to 99):
// - a request fills below 85, finds no fill below 95 and fails otherwise, then tries again
//   after the format's next interval; intervals of 0 wait one frame;
// - a rewarded show rewards below 85, closes without reward below 95 and errs otherwise;
// - a banner request fills below 85; whatever it drew, the banner's shown flag ends true.
//
// Rules it keeps:
// - Shows answer inside the call.
// - A rewarded show empties its unit before it reports, so a request made by a handler of the
//   outcome (the facade asks for the next video there) starts a new load. An interstitial show
//   reports first and then starts the next load itself.
// - Routines run on `container`; no fill records are made.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "services/ads/ad_request_data.h"
#include "services/ads/i_mo_pub_ad_manager.h"
#include "services/devtwins/twin_draws.h"

namespace Development {

class MoPubAdManager final : public IMoPubAdManager {
public:
    // Without draws it takes seeded ones.
    explicit MoPubAdManager(std::unique_ptr<TwinDraws> draws = nullptr);
    ~MoPubAdManager() override;
    MoPubAdManager(const MoPubAdManager&) = delete;
    MoPubAdManager& operator=(const MoPubAdManager&) = delete;

    void Initialize(engine::Behaviour* container, const std::string& anyAdUnitId,
                    bool isConsentGiven) override;
    bool IsSdkInitialized() override { return true; }
    void EnableLocationSupport(bool shouldUseLocation) override;
    void ReportApplicationOpen(const std::string& iTunesAppId) override;
    std::string GetSdkName() override { return "TestSDK"; }
    void SetStatus(bool enabled) override { isEnabled = enabled; }
    void Restart() override;
    void RestartInterstitial() override;
    void RestartRewardedVideo() override;
    void RestartBanner() override;

    engine::Event<const std::string&, float>& OnBannerLoadedEvent() override {
        return onBannerLoadedEvent;
    }
    void SetupBanner(const std::vector<std::string>& bannerAdUnits) override;
    void RequestBanner(const std::string& adUnitId, AdPosition position,
                       MaxAdSize maxAdSize) override;
    bool IsBannerReady(const std::string& adUnitId) override;
    bool IsBannerShown(const std::string& adUnitId) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void RefreshBanner(const std::string& adUnitId, const std::string& keywords) override;
    void DestroyBanner(const std::string& adUnitId) override;
    void DisableBanner() override;
    void EnableBanner(const std::vector<std::string>& bannerAdUnits) override;
    bool IsBannerEnabled() override { return !bannerAdUnitRequestMapping.empty(); }

    engine::Event<const std::string&, AdResult>& OnInterstitialShowEvent() override {
        return onInterstitialShowEvent;
    }
    void SetupInterstitial(const std::vector<std::string>& interstitialAdUnits) override;
    void SetInterstitialParameters(const std::vector<int>& requestWaitIntervals) override;
    void RequestInterstitialAd(const std::string& adUnitId) override;
    bool ShowInterstitialAd(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) override;
    void DestroyInterstitialAd(const std::string& adUnitId) override;
    void DisableInterstitialAd() override;
    void EnableInterstitialAd(const std::vector<std::string>& interstitialAdUnits) override;
    bool IsInterstitialEnabled() override { return !interstitialAdUnitRequestMapping.empty(); }

    engine::Event<const std::string&, const std::string&, AdResult>& OnRewardedVideoShowEvent()
        override {
        return onRewardedVideoShowEvent;
    }
    void SetupRichMedia(const std::vector<std::string>& richMediaAdUnits) override;
    void SetupRewardedVideo(const std::vector<std::string>& rewardedAdUnits) override;
    void SetRewardedVideoParameters(const std::vector<int>& requestWaitIntervals) override;
    void RequestRewardedVideo(const std::string& adUnitId) override;
    bool ShowRewardedVideo(const std::string& adUnitId, const std::string& from) override;
    bool HasRewardedVideo(const std::string& adUnitId) override;
    std::vector<Reward> GetAvailableRewards(const std::string& adUnitId) override;
    void SelectReward(const std::string& adUnitId, const Reward& selectedReward) override;

    // The source of every simulated outcome.
    void SetDraws(std::unique_ptr<TwinDraws> draws);

    // State, for the development ad manager and for tests.
    bool isEnabled = false;
    std::map<std::string, AdRequestData> bannerAdUnitRequestMapping;
    std::map<std::string, bool> bannerAdUnitShownMapping;
    std::map<std::string, AdRequestData> interstitialAdUnitRequestMapping;
    std::vector<int> interstitialRequestIntervals{0};
    std::map<std::string, AdRequestData> rewardedAdUnitRequestMapping;
    std::map<std::string, AdResult> rewardedAdUnitResultMapping;
    // Kept for the wrapper's shape; the twin never sets it.
    engine::RoutineHandle requestRewardedAdRoutine;
    std::vector<int> rewardedRequestIntervals{0};
    std::string rewardedShowFrom;

private:
    enum class Format { Interstitial, Rewarded };

    engine::Routine RequestRoutine(Format format, std::string adUnitId, int i);
    // Starts the unit's simulated load and keeps its handle in the unit's record while it runs.
    void StartRequest(Format format, const std::string& adUnitId);
    engine::RoutineHandle Run(engine::Routine routine);
    std::map<std::string, AdRequestData>& Table(Format format);
    const std::vector<int>& Intervals(Format format) const;
    // FILLED below 85, NO_FILL below 95, ERROR otherwise.
    AdRequestStatus DrawLoad();

    engine::Ref<engine::Behaviour> container;
    std::unique_ptr<TwinDraws> draws_;
    engine::Event<const std::string&, float> onBannerLoadedEvent;
    engine::Event<const std::string&, AdResult> onInterstitialShowEvent;
    engine::Event<const std::string&, const std::string&, AdResult> onRewardedVideoShowEvent;
    std::vector<engine::RoutineHandle> routines_;
};

}  // namespace Development
