#pragma once
// The game's only way to ads. Every call addresses the first ad unit of its format, read afresh
// from the ad-unit settings in use (remote configuration may replace its id), and goes to the
// services' ad manager; closes come back as OnRewardedAdWatched / OnInterstitialAdWatched, and
// the next ad of that format is asked for once every handler has run.
//
// Rules it keeps:
// - An empty unit list makes every call of its format do nothing (and answer false).
// - A show counts towards the ad goals only when its ad was ready; an interstitial counts even
//   when the show gap then keeps it from showing.
// - Interstitial closes carry an empty target, whatever the request was given.
#include <string>

#include "engine/core/event.h"
#include "engine/core/log.h"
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
    // Shows the loaded banner, or asks for one when none is loaded.
    static void ShowBanner();
    // Hides the loaded banner; nothing when none is loaded.
    static void HideBanner();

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

    // The services' informational logging is compiled out.
    static void Log(const std::string& message, engine::LogLevel type) {
        (void)message;
        (void)type;
    }

    // What the last interstitial request recorded as its target; always empty.
    static const std::string& _interstitialTarget();

    // Subscribes the two handlers to this manager (and drops them from the previous one); for an
    // installed stand-in ad manager, which has no pacing utility to wire the facade.
    static void Attach(IAdManager* manager);
};
