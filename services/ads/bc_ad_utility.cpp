/*
 * Forwards the game's ad calls to the installed ad manager and turns the manager's close events
 * into the two static events the game listens to. Each call looks up its unit when it is made, so
 * no unit id is kept between calls. Closes arrive at the two Handle methods either through Attach
 * or from a component that subscribes them itself; with both in place, each close would be
 * reported twice.
 */
#include "services/ads/bc_ad_utility.h"

#include "engine/core/statics.h"
#include "services/ads/i_ad_manager.h"
#include "services/attribution/bc_app_tracking_analytic_utility.h"
#include "services/boot/bramblecast.h"

engine::Event<const std::string&, const std::string&, AdResult> BC_AdUtility::OnRewardedAdWatched;
engine::Event<const std::string&, const std::string&, AdResult>
    BC_AdUtility::OnInterstitialAdWatched;

namespace {
// A function-local static is built on first use, so code running during static initialisation
// cannot reach it too early.
std::string& InterstitialTarget() {
    static std::string target;
    return target;
}

// The manager that currently carries the two handlers, with the tokens needed to take them off
// again. The pointer does not own the manager.
struct Attachment {
    IAdManager* manager = nullptr;
    engine::EventToken rewarded;
    engine::EventToken interstitial;
};
Attachment& Attached() {
    static Attachment a;
    return a;
}

ENGINE_STATIC_RESET([] {
    BC_AdUtility::OnRewardedAdWatched.Clear();
    BC_AdUtility::OnInterstitialAdWatched.Clear();
    InterstitialTarget().clear();
    // The manager goes with Bramblecast's reset; only forget it here.
    Attached() = {};
});

// The result points into the list passed in, so it is meant for use within the call and not for
// keeping. Null means the format has no unit, and each caller checks for it.
const std::string* FirstUnit(const std::vector<AdInfo>& units) {
    return units.empty() ? nullptr : &units.front().id;
}
}  // namespace

void BC_AdUtility::Attach(IAdManager* manager) {
    auto& a = Attached();
    // Attaching the same manager again changes nothing, which keeps the handlers from being added
    // twice. Passing null detaches the current manager and leaves none attached.
    if (a.manager == manager) return;
    if (a.manager) {
        a.manager->OnRewardedVideoShowEvent.Remove(a.rewarded);
        a.manager->OnInterstitialShowEvent.Remove(a.interstitial);
    }
    a = {};
    if (!manager) return;
    a.manager = manager;
    a.rewarded = manager->OnRewardedVideoShowEvent.Add(
        [](const std::string& unit, const std::string& from, AdResult r) {
            HandleRewardedAdShow(unit, from, r);
        });
    a.interstitial = manager->OnInterstitialShowEvent.Add(
        [](const std::string& unit, AdResult r) { HandleInterstitialAdShow(unit, r); });
}

void BC_AdUtility::RequestBanner() {
    if (auto* unit = FirstUnit(Bramblecast::MoPubAdManagerConfig().BannerAdUnits))
        Bramblecast::AdManager().RequestBanner(*unit, AdPosition::BottomCenter,
                                               MaxAdSize::Width320Height50);
}

void BC_AdUtility::RequestRewardedAd() {
    if (auto* unit = FirstUnit(Bramblecast::MoPubAdManagerConfig().RewardedAdUnits))
        Bramblecast::AdManager().RequestRewardedVideo(*unit);
}

void BC_AdUtility::ShowBanner() {
    auto* unit = FirstUnit(Bramblecast::MoPubAdManagerConfig().BannerAdUnits);
    if (!unit) return;
    auto& manager = Bramblecast::AdManager();
    if (manager.IsBannerReady(*unit))
        manager.ShowBanner(*unit);
    else
        RequestBanner();
}

void BC_AdUtility::HideBanner() {
    auto* unit = FirstUnit(Bramblecast::MoPubAdManagerConfig().BannerAdUnits);
    if (!unit) return;
    auto& manager = Bramblecast::AdManager();
    if (manager.IsBannerReady(*unit)) manager.HideBanner(*unit);
}

bool BC_AdUtility::ShowRewardedAd(const std::string& from) {
    auto* unit = FirstUnit(Bramblecast::MoPubAdManagerConfig().RewardedAdUnits);
    if (!unit) return false;
    auto& manager = Bramblecast::AdManager();
    // Readiness is read before the show, so the answer describes the ad as it stood when the game
    // asked. The show is forwarded even when nothing is ready, which lets the manager report the
    // missed opportunity; only the count depends on readiness.
    bool ready = manager.HasRewardedVideo(*unit);
    if (ready) BC_AppTrackingAnalyticUtility::SetRewardedAdCount();
    manager.ShowRewardedVideo(*unit, from);
    return ready;
}

bool BC_AdUtility::HasRewardedVideo() {
    auto* unit = FirstUnit(Bramblecast::MoPubAdManagerConfig().RewardedAdUnits);
    return unit && Bramblecast::AdManager().HasRewardedVideo(*unit);
}

void BC_AdUtility::RequestInterstitialAd() {
    if (auto* unit = FirstUnit(Bramblecast::MoPubAdManagerConfig().InterstitialAdUnits))
        Bramblecast::AdManager().RequestInterstitialAd(*unit);
}

bool BC_AdUtility::ShowInterstitialAd(const std::string&) {
    auto* unit = FirstUnit(Bramblecast::MoPubAdManagerConfig().InterstitialAdUnits);
    if (!unit) return false;
    // The close handler reads this target later, so it is emptied before the show goes out.
    InterstitialTarget().clear();
    auto& manager = Bramblecast::AdManager();
    bool ready = manager.IsInterstitialReady(*unit);
    if (ready) BC_AppTrackingAnalyticUtility::SetInterstitialAdCount();
    manager.ShowInterstitialAd(*unit);
    return ready;
}

bool BC_AdUtility::IsInterstitialReady() {
    auto* unit = FirstUnit(Bramblecast::MoPubAdManagerConfig().InterstitialAdUnits);
    return unit && Bramblecast::AdManager().IsInterstitialReady(*unit);
}

const std::string& BC_AdUtility::_interstitialTarget() {
    return InterstitialTarget();
}

void BC_AdUtility::HandleRewardedAdShow(const std::string& unitId, const std::string& from,
                                        AdResult result) {
    OnRewardedAdWatched.Raise(unitId, from, result);
    // The request takes the first configured unit and not unitId, so a configuration change made
    // since the show already applies to the next ad.
    RequestRewardedAd();
}

void BC_AdUtility::HandleInterstitialAdShow(const std::string& unitId, AdResult result) {
    OnInterstitialAdWatched.Raise(unitId, InterstitialTarget(), result);
    RequestInterstitialAd();
}
