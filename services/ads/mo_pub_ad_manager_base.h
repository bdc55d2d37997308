#pragma once
// What the mediation wrapper and its offline twin keep alike: the unit tables and request
// intervals, the enabled switch, the three show events, the routines run on `container`, and
// the unit operations that touch only those tables (enable, disable, readiness, banner shown).
#include <map>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "services/ads/ad_request_data.h"
#include "services/ads/i_mo_pub_ad_manager.h"

class MoPubAdManagerBase : public IMoPubAdManager {
public:
    void SetStatus(bool enabled) override { isEnabled = enabled; }
    void Restart() override;

    engine::Event<const std::string&, float>& OnBannerLoadedEvent() override {
        return onBannerLoadedEvent;
    }
    bool IsBannerReady(const std::string& adUnitId) override;
    bool IsBannerShown(const std::string& adUnitId) override;
    void DisableBanner() override;
    void EnableBanner(const std::vector<std::string>& bannerAdUnits) override;
    bool IsBannerEnabled() override { return !bannerAdUnitRequestMapping.empty(); }

    engine::Event<const std::string&, AdResult>& OnInterstitialShowEvent() override {
        return onInterstitialShowEvent;
    }
    void SetInterstitialParameters(const std::vector<int>& requestWaitIntervals) override;
    bool IsInterstitialReady(const std::string& adUnitId) override;
    void DisableInterstitialAd() override;
    void EnableInterstitialAd(const std::vector<std::string>& interstitialAdUnits) override;
    bool IsInterstitialEnabled() override { return !interstitialAdUnitRequestMapping.empty(); }

    engine::Event<const std::string&, const std::string&, AdResult>& OnRewardedVideoShowEvent()
        override {
        return onRewardedVideoShowEvent;
    }
    void SetupRichMedia(const std::vector<std::string>& richMediaAdUnits) override;
    void SetRewardedVideoParameters(const std::vector<int>& requestWaitIntervals) override;

    // State, for the ad managers and for tests.
    bool isEnabled = false;
    std::map<std::string, AdRequestData> bannerAdUnitRequestMapping;
    std::map<std::string, bool> bannerAdUnitShownMapping;
    std::map<std::string, AdRequestData> interstitialAdUnitRequestMapping;
    std::vector<int> interstitialRequestIntervals{0};
    std::map<std::string, AdRequestData> rewardedAdUnitRequestMapping;
    std::map<std::string, AdResult> rewardedAdUnitResultMapping;
    engine::RoutineHandle requestRewardedAdRoutine;
    std::vector<int> rewardedRequestIntervals{0};
    std::string rewardedShowFrom;

protected:
    static AdRequestData* Find(std::map<std::string, AdRequestData>& table, const std::string& id);
    static void AddUnits(std::map<std::string, AdRequestData>& table,
                         const std::vector<std::string>& ids);
    // An authored list may be empty; it waits like {0}.
    static std::vector<int> OrZero(const std::vector<int>& given);
    static void StopRoutine(engine::RoutineHandle& handle);

    // New rewarded units start with no outcome.
    void AddRewardedUnits(const std::vector<std::string>& ids);
    // A ready banner's shown flag follows a show or a hide.
    void MarkBannerShown(const std::string& adUnitId, bool shown);
    // Starts a routine on `container`, kept so that the manager stops it when it goes.
    engine::RoutineHandle Run(engine::Routine routine);

    engine::Ref<engine::Behaviour> container;
    engine::Event<const std::string&, float> onBannerLoadedEvent;
    engine::Event<const std::string&, AdResult> onInterstitialShowEvent;
    engine::Event<const std::string&, const std::string&, AdResult> onRewardedVideoShowEvent;
    std::vector<engine::RoutineHandle> routines_;
};
