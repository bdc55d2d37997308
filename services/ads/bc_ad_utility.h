#pragma once
// The game's only way to ads. Every call addresses the first ad unit of its format and goes to
// the services' ad manager; closes come back as OnRewardedAdWatched / OnInterstitialAdWatched.
#include <string>

#include "engine/core/event.h"
#include "services/ads/ad_result.h"

class IAdManager;

class BC_AdUtility {
public:
    // (unit id, placement, result), once per rewarded show that started.
    static engine::Event<const std::string&, const std::string&, AdResult> OnRewardedAdWatched;
    // (unit id, target, result); the target is always empty.
    static engine::Event<const std::string&, const std::string&, AdResult> OnInterstitialAdWatched;

    // The first banner unit at the bottom centre, 320x50; nothing without a banner unit.
    static void RequestBanner();

    static void RequestRewardedAd();
    // True when a video of the first rewarded unit was ready.
    static bool ShowRewardedAd(const std::string& from);
    static bool HasRewardedVideo();

    static void RequestInterstitialAd();
    // The target is not passed on; the services decide whether an ad shows. True when one was
    // loaded.
    static bool ShowInterstitialAd(const std::string& from);
    static bool IsInterstitialReady();

    // Hooked to the ad manager's close events when the manager is installed.
    static void HandleRewardedAdShow(const std::string& unitId, const std::string& from,
                                     AdResult result);
    static void HandleInterstitialAdShow(const std::string& unitId, AdResult result);

    // Subscribes the two handlers to this manager (and drops them from the previous one).
    static void Attach(IAdManager* manager);
};
