#pragma once
// The mediation wrapper: the only code that talks to the ad-mediation library and the networks
// it starts. The ad manager owns one and calls it directly.
//
// Rules it keeps:
// - The service starts once per process, with the consent of that first start; a start-up asked
//   for while one is pending waits for it and then only logs "Mopub already initialized". A
//   start-up step that starts nothing (no ad unit id) leaves no start pending, so a later
//   configuration with an id starts the service.
// - Interstitial and rewarded ads load ahead of time. Attempt k of a request routine starts no
//   earlier than intervals[min(k, n - 1)] seconds of real time after the previous request of the
//   same format began, whichever unit made it; without a network it checks again each second.
// - A show calls the library first and accounts for the ad (value totals, show order, ad-start
//   and attribution events, value steps) only once the show started. A show that fails resets
//   the unit before it reports ERROR, so a caller that re-requests at once finds it empty.
// - Every library callback arrives on the main thread; routines run on `container`.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "services/ads/mo_pub_ad_manager_base.h"

namespace sdk {
struct ImpressionData;
}

class AnalyticParameters;

namespace Production {

class MoPubAdManager : public MoPubAdManagerBase {
public:
    MoPubAdManager();
    ~MoPubAdManager() override;
    MoPubAdManager(const MoPubAdManager&) = delete;
    MoPubAdManager& operator=(const MoPubAdManager&) = delete;

    // Start-up and configuration.
    void Initialize(engine::Behaviour* container, const std::string& anyAdUnitId,
                    bool isConsentGiven) override;
    bool IsSdkInitialized() override;
    void EnableLocationSupport(bool shouldUseLocation) override;
    void ReportApplicationOpen(const std::string& iTunesAppId) override;
    std::string GetSdkName() override;
    void RestartInterstitial() override;
    void RestartRewardedVideo() override;
    void RestartBanner() override;

    // Banner.
    void SetupBanner(const std::vector<std::string>& bannerAdUnits) override;
    void RequestBanner(const std::string& adUnitId, AdPosition position,
                       MaxAdSize maxAdSize) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void RefreshBanner(const std::string& adUnitId, const std::string& keywords) override;
    void DestroyBanner(const std::string& adUnitId) override;

    // Interstitial.
    void SetupInterstitial(const std::vector<std::string>& interstitialAdUnits) override;
    void RequestInterstitialAd(const std::string& adUnitId) override;
    bool ShowInterstitialAd(const std::string& adUnitId) override;
    void DestroyInterstitialAd(const std::string& adUnitId) override;

    // Rewarded (and rich media, kept as rewarded units).
    void SetupRewardedVideo(const std::vector<std::string>& rewardedAdUnits) override;
    void RequestRewardedVideo(const std::string& adUnitId) override;
    bool ShowRewardedVideo(const std::string& adUnitId, const std::string& from) override;
    bool HasRewardedVideo(const std::string& adUnitId) override;
    std::vector<Reward> GetAvailableRewards(const std::string& adUnitId) override;
    void SelectReward(const std::string& adUnitId, const Reward& selectedReward) override;

    // Beyond the interface.
    engine::Event<const std::string&> OnMoPubSdkInitializedEvent;
    // The unit's current fill record; null when the unit is unknown or has none.
    std::shared_ptr<AdRequestFillData> GetInterstitialFillData(const std::string& adUnitId);
    std::shared_ptr<AdRequestFillData> GetRewardedFillData(const std::string& adUnitId);

    // Interstitial and rewarded shows started since the process started.
    static int _sessionStartedIntCount;
    static int _sessionStartedRVCount;

    // State, for the ad manager and for tests.
    bool eventsSubscribed = false;
    float _lastRewardedRequestStartTime = -999999;
    float _lastInterstitialRequestStartTime = -999999;
    bool _isInitCalled = false;
    engine::RoutineHandle _initRoutine;

    // Starts on `container` a routine that waits (testing once a frame) until `condition` holds,
    // then runs `action` once.
    engine::RoutineHandle DoAfterCondition(std::function<bool()> condition,
                                           std::function<void()> action);

private:
    enum class Format { Banner, Interstitial, Rewarded };

    // Start-up (mo_pub_ad_manager.cpp). False when the step started nothing.
    bool StartUp(const std::string& anyAdUnitId, bool isConsentGiven);
    engine::Routine WaitThenRun(std::function<bool()> condition, std::function<void()> action);
    void SubscribeCallbacks();
    void OnSdkInitializedEvent(const std::string& adUnitId);

    // Units (mo_pub_ad_manager_units.cpp).
    engine::Routine RequestInterstitialRoutine(std::string adUnitId, int i);
    engine::Routine RequestRewardedAdRoutine(std::string adUnitId, int i);
    void OnAdLoadedEvent(const std::string& adUnitId, float height);
    void OnAdFailedEvent(const std::string& adUnitId, const std::string& error);
    void OnInterstitialLoadedEvent(const std::string& adUnitId);
    void OnInterstitialFailedEvent(const std::string& adUnitId, const std::string& error);
    void OnInterstitialDismissedEvent(const std::string& adUnitId);
    void OnInterstitialExpiredEvent(const std::string& adUnitId);
    void OnRewardedVideoLoadedEvent(const std::string& adUnitId);
    void OnRewardedVideoFailedEvent(const std::string& adUnitId, const std::string& error);
    void OnRewardedVideoExpiredEvent(const std::string& adUnitId);
    void OnRewardedVideoFailedToPlayEvent(const std::string& adUnitId, const std::string& error);
    void OnRewardedVideoReceivedRewardEvent(const std::string& adUnitId, const std::string& label,
                                            float amount);
    void OnRewardedVideoClosedEvent(const std::string& adUnitId);

    // Impression data and ad analytics (mo_pub_ad_manager_analytics.cpp).
    void OnImpressionTrackedEvent(const std::string& adUnitId, const sdk::ImpressionData& data);
    void OnAdapterResponseTimeEvent(const std::string& adUnitId, float responseTime);
    AdRequestData* FindUnit(const std::string& adUnitId);
    void AccountShowStart(Format format, const std::string& adUnitId, const std::string& from,
                          const AdRequestFillData& fill);
    void AccountRevenue(Format format, const AdRequestFillData& fill);
    void StartBannerFillReport(const std::string& adUnitId);
    void SendAnalyticEvent(const std::string& eventName, bool withGameProgressTracing,
                           bool isFunnelEvent);
    void SendAnalyticEvent(const std::string& eventName, AnalyticParameters& parameters,
                           bool withGameProgressTracing, bool isFunnelEvent);
    void SendAdStartAnalyticEvent(const std::string& eventName, const std::string& from,
                                  float responseTime, const std::string& lineItemName,
                                  const std::string& lineItemKey, const std::string& networkName,
                                  const std::string& valueType, double estValue, int undisclosed,
                                  int formatIssue, int showCount);
    void SendAppTrackingAnalyticEvent(const std::string& eventName, const std::string& adUnitId,
                                      const std::string& lineItemKey, float responseTime,
                                      float networkResponseTime, int precisionType, int revenue,
                                      int conversionValue, double estValue, int undisclosed,
                                      int formatIssue, int showCount);

    // The library's callbacks this wrapper subscribed, dropped when it goes.
    std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace Production
