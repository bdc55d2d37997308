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
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "services/ads/mo_pub_ad_manager_base.h"
#include "services/devtwins/twin_draws.h"

namespace Development {

class MoPubAdManager final : public MoPubAdManagerBase {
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
    void RestartInterstitial() override;
    void RestartRewardedVideo() override;
    void RestartBanner() override;

    void SetupBanner(const std::vector<std::string>& bannerAdUnits) override;
    void RequestBanner(const std::string& adUnitId, AdPosition position,
                       MaxAdSize maxAdSize) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void RefreshBanner(const std::string& adUnitId, const std::string& keywords) override;
    void DestroyBanner(const std::string& adUnitId) override;

    void SetupInterstitial(const std::vector<std::string>& interstitialAdUnits) override;
    void RequestInterstitialAd(const std::string& adUnitId) override;
    bool ShowInterstitialAd(const std::string& adUnitId) override;
    void DestroyInterstitialAd(const std::string& adUnitId) override;

    void SetupRewardedVideo(const std::vector<std::string>& rewardedAdUnits) override;
    void RequestRewardedVideo(const std::string& adUnitId) override;
    bool ShowRewardedVideo(const std::string& adUnitId, const std::string& from) override;
    bool HasRewardedVideo(const std::string& adUnitId) override;
    std::vector<Reward> GetAvailableRewards(const std::string& adUnitId) override;
    void SelectReward(const std::string& adUnitId, const Reward& selectedReward) override;

    // The source of every simulated outcome.
    void SetDraws(std::unique_ptr<TwinDraws> draws);

private:
    enum class Format { Interstitial, Rewarded };

    engine::Routine RequestRoutine(Format format, std::string adUnitId, int i);
    // Starts the unit's simulated load and keeps its handle in the unit's record while it runs.
    void StartRequest(Format format, const std::string& adUnitId);
    std::map<std::string, AdRequestData>& Table(Format format);
    const std::vector<int>& Intervals(Format format) const;
    // FILLED below 85, NO_FILL below 95, ERROR otherwise.
    AdRequestStatus DrawLoad();

    std::unique_ptr<TwinDraws> draws_;
};

}  // namespace Development
