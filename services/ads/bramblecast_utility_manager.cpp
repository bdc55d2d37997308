/*
 * Runs the ad pacing from a single component. Awake claims the instance and subscribes to the ad
 * manager; Start, and later each Restarted event, launches two coroutines, one for the first ad
 * requests and one for the show-gap timer. Close events are passed on to BC_AdUtility and also
 * update the two times that CanShowInterstitial compares.
 */
#include "services/ads/bramblecast_utility_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "services/ads/bc_ad_utility.h"
#include "services/ads/i_ad_manager.h"
#include "services/boot/bramblecast.h"
#include "services/remoteconfig/rc_default_values.h"

ENGINE_REGISTER_COMPONENT(BramblecastUtilityManager);

namespace {
engine::Ref<BramblecastUtilityManager>& Held() {
    static engine::Ref<BramblecastUtilityManager> instance;
    return instance;
}
ENGINE_STATIC_RESET([] { Held() = {}; });
}  // namespace

BramblecastUtilityManager* BramblecastUtilityManager::Instance() {
    return Held().get();
}

// Both conditions must hold. With a gap of 30, a timer at 29.75 refuses and one at 30 allows. The
// rewarded check is strict, so exactly 1.0 s after a close still refuses.
bool BramblecastUtilityManager::CanShowInterstitial() const {
    return engine::Time::unscaledTime() - _time > kRewardedCloseGap &&
           interstitalWaitTimer >= static_cast<float>(RCDefaultValues::InterstitialShowGap());
}

void BramblecastUtilityManager::Awake() {
    if (Instance() && Instance() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Held() = this;
    gameObject()->set_name("BramblecastUtilityManager");

    IAdManager& ads = Bramblecast::AdManager();
    // From here the facade hears the closes through this component only, never twice.
    BC_AdUtility::Attach(nullptr);
    ads.Restarted.Add([this] { RestartRoutines(); }, this);
    ads.OnRewardedVideoShowEvent.Add(
        [](const std::string& unit, const std::string& from, AdResult r) {
            BC_AdUtility::HandleRewardedAdShow(unit, from, r);
        },
        this);
    ads.OnInterstitialShowEvent.Add(
        [](const std::string& unit, AdResult r) {
            BC_AdUtility::HandleInterstitialAdShow(unit, r);
        },
        this);
    ads.OnInterstitialShowEvent.Add(
        [this](const std::string& unit, AdResult r) { OnInterstitialShow(unit, r); }, this);
    BC_AdUtility::OnRewardedAdWatched.Add(
        [this](const std::string& unit, const std::string& placement, AdResult r) {
            OnRewardedAdWatched(unit, placement, r);
        },
        this);
    subscribed_ = true;
}

void BramblecastUtilityManager::Start() {
    // A duplicate's object may still exist when Start comes round, so it is kept from launching
    // routines of its own.
    if (Instance() != this) return;
    RestartRoutines();
}

void BramblecastUtilityManager::OnDestroy() {
    // A duplicate returned from Awake before subscribing, so it has nothing to remove and must
    // leave the live instance alone.
    if (!subscribed_) return;
    IAdManager& ads = Bramblecast::AdManager();
    ads.Restarted.RemoveOwner(this);
    ads.OnRewardedVideoShowEvent.RemoveOwner(this);
    ads.OnInterstitialShowEvent.RemoveOwner(this);
    BC_AdUtility::OnRewardedAdWatched.RemoveOwner(this);
    if (Instance() == this) Held() = {};
}

void BramblecastUtilityManager::RestartRoutines() {
    // Each old routine is stopped before its successor starts; otherwise two gap routines would
    // both add frame time and the gap would pass twice as fast.
    _initialRequestRoutine.Stop();
    _initialRequestRoutine = StartCoroutine(InitialRequestRoutine());
    _gapRoutine.Stop();
    _gapRoutine = StartCoroutine(GapRoutine());
}

engine::Routine BramblecastUtilityManager::InitialRequestRoutine() {
    co_await engine::WaitUntil([] { return Bramblecast::AdManager().IsMoPubSdkInitialized(); });
    BC_AdUtility::RequestBanner();
    BC_AdUtility::RequestRewardedAd();
    BC_AdUtility::RequestInterstitialAd();
    _initialRequestRoutine = {};
}

engine::Routine BramblecastUtilityManager::GapRoutine() {
    // The gap is tested once per start. If it is raised from 0 later, the timer does not move
    // until RestartRoutines runs again, and interstitials are held back until then.
    if (RCDefaultValues::InterstitialShowGap() <= 0) {
        co_await engine::WaitForEndOfFrame();
        co_return;
    }
    interstitalWaitTimer = 0;
    while (true) {
        interstitalWaitTimer += engine::Time::unscaledDeltaTime();
        if (interstitalWaitTimer >= kTimerCeiling)
            interstitalWaitTimer = static_cast<float>(RCDefaultValues::InterstitialShowGap());
        co_await engine::WaitForEndOfFrame();
    }
}

void BramblecastUtilityManager::OnInterstitialShow(const std::string&, AdResult) {
    // Only a close that comes while a show would be allowed starts the gap again. With 10 of 30
    // seconds counted, a close leaves the timer at 10.
    if (CanShowInterstitial()) interstitalWaitTimer = 0;
}

void BramblecastUtilityManager::OnRewardedAdWatched(const std::string&, const std::string&,
                                                    AdResult) {
    // The result is ignored, so a failed or unrewarded show delays the next interstitial as well.
    _time = engine::Time::unscaledTime();
}
