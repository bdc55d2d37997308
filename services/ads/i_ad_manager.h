#pragma once
// The ad manager behind the advertising facade. Implementations report every close through the
// two events; the facade turns them into its game-facing events.
#include <string>

#include "engine/core/event.h"
#include "services/ads/ad_result.h"

class IAdManager {
public:
    virtual ~IAdManager() = default;

    virtual bool HasRewardedVideo(const std::string& adUnitId) = 0;
    // Shows only when one is ready; a show that cannot start reports nothing.
    virtual void ShowRewardedVideo(const std::string& adUnitId, const std::string& from) = 0;
    virtual void RequestRewardedVideo(const std::string& adUnitId) = 0;

    virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
    virtual void ShowInterstitialAd(const std::string& adUnitId) = 0;
    virtual void RequestInterstitialAd(const std::string& adUnitId) = 0;

    // (unit id, placement given at the show, result)
    engine::Event<const std::string&, const std::string&, AdResult> OnRewardedVideoShowEvent;
    // (unit id, result)
    engine::Event<const std::string&, AdResult> OnInterstitialShowEvent;
};
