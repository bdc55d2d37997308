/*
 * Forwards ad requests to the mediation wrapper and adds opportunity reports, the interstitial
 * gate and the shown counters. The constructor relays the wrapper's events to the manager's own,
 * and pause changes feed a running background total. ReportOpportunity takes that shared total out
 * of the gaps, while each format keeps its own last time and background mark. Restart restarts the
 * wrapper before InitializeMoPub rebuilds the unit lists, which EnableBanner and
 * EnableInterstitial later hand back to the wrapper. A standard exception thrown while an event is
 * being sent is logged, so the show still goes ahead.
 */
#include "services/ads/ad_manager.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "services/ads/bramblecast_utility_manager.h"
#include "services/ads/mo_pub_ad_manager.h"
#include "services/analytics/analytic_parameters.h"
#include "services/analytics/bc_analytics_utility.h"
#include "services/analytics/firebase_user_properties.h"
#include "services/analytics/in_game_analytics_provider.h"
#include "services/attribution/app_tracking_event.h"
#include "services/attribution/i_app_tracking_manager.h"
#include "services/boot/bramblecast.h"
#include "services/boot/number_text.h"
#include "services/boot/routine_host.h"

namespace Production {
namespace {

// In seconds and exclusive: a gap of exactly 1 is still too close. With the start value of -1, a
// first request passes once the clock is above 0.
constexpr float kLeastOpportunityGap = 1.0f;

// Keeps the order of the settings, which matters because InitializeMoPub starts the wrapper with
// the front id.
std::vector<std::string> Ids(const std::vector<AdInfo>& units) {
    std::vector<std::string> ids;
    ids.reserve(units.size());
    for (const AdInfo& u : units) ids.push_back(u.id);
    return ids;
}

// Called from catch blocks: it leaves the exception's text in the log and lets the caller carry
// on.
void LogAnalyticFailure(const std::exception& e) {
    engine::Log::Info("\n+Send Analytic exception - AdManager\n|-{}\n |-{}", e.what(), "");
}

}  // namespace

AdManager::AdManager(std::unique_ptr<Production::MoPubAdManager> wrapper)
    : mopub_(wrapper ? std::move(wrapper) : std::make_unique<Production::MoPubAdManager>()) {
    // The undo step below keeps a reference to this event, so the event must outlive the manager.
    auto& pause = Bramblecast::ApplicationPauseStatusChanged();
    pauseToken_ = pause.Add([this](bool paused) { OnApplicationPauseStatusChanged(paused); });
    unsubscribe_.push_back([&pause, t = pauseToken_] { pause.Remove(t); });

    auto& w = *mopub_;
    // The relays capture `this`, so they must be removed before the manager is gone.
    auto sdk = w.OnMoPubSdkInitializedEvent.Add(
        [this](const std::string& unit) { OnSdkInitializedEvent.Raise(unit); });
    auto interstitial = w.OnInterstitialShowEvent().Add(
        [this](const std::string& unit, AdResult r) { OnInterstitialShowEvent.Raise(unit, r); });
    auto rewarded = w.OnRewardedVideoShowEvent().Add(
        [this](const std::string& unit, const std::string& from, AdResult r) {
            OnRewardedVideoShowEvent.Raise(unit, from, r);
        });
    auto banner = w.OnBannerLoadedEvent().Add([this](const std::string& unit, float height) {
        // Raised before the counter grows, so a listener that reads the banner count sees the
        // value without this load.
        OnBannerLoadedEvent.Raise(unit, height);
        FirebaseUserProperties::Increase_BC_count_Banner(1);
    });
    // The tokens are copied, but `w` is a reference to the wrapper that `mopub_` owns, so this
    // must run while `mopub_` is alive.
    unsubscribe_.push_back([&w, sdk, interstitial, rewarded, banner] {
        w.OnMoPubSdkInitializedEvent.Remove(sdk);
        w.OnInterstitialShowEvent().Remove(interstitial);
        w.OnRewardedVideoShowEvent().Remove(rewarded);
        w.OnBannerLoadedEvent().Remove(banner);
    });
}

AdManager::~AdManager() {
    // A destructor's body runs before its members are destroyed, so the wrapper and its events
    // still exist here.
    for (auto& undo : unsubscribe_) undo();
}

void AdManager::InitializeMoPub(engine::Behaviour* container, const MoPubAdManagerConfig& settings,
                                bool isConsentGiven) {
    // The lists are replaced, not extended, so a unit dropped from the settings is gone after the
    // next call.
    interstitialMoPubAdUnits = Ids(settings.InterstitialAdUnits);
    rewardedVideoMoPubAdUnits = Ids(settings.RewardedAdUnits);
    bannerMoPubAdUnits = Ids(settings.BannerAdUnits);
    rewardedRichMediaMoPubAdUnits = Ids(settings.RichMediaAdUnits);

    // The wrapper starts with one id, the first of the first list that is not empty. Interstitials
    // {"int-1", "int-2"} give "int-1"; banners {"banner-1"} alone give "banner-1". With four empty
    // lists Initialize is not called, but the setups below still run.
    for (const auto* ids : {&interstitialMoPubAdUnits, &rewardedVideoMoPubAdUnits,
                            &bannerMoPubAdUnits, &rewardedRichMediaMoPubAdUnits}) {
        if (ids->empty()) continue;
        // Outside the try block below, so an exception from here reaches the caller and no setup
        // runs.
        mopub_->Initialize(container, ids->front(), isConsentGiven);
        break;
    }
    // A setup that fails leaves the ones before it in place; the ad layer goes on without it.
    try {
        // The first setup that throws also skips those after it: if SetupRewardedVideo throws,
        // banners and rich media are not set up in this call.
        mopub_->SetupInterstitial(interstitialMoPubAdUnits);
        mopub_->SetupRewardedVideo(rewardedVideoMoPubAdUnits);
        mopub_->SetupBanner(bannerMoPubAdUnits);
        mopub_->SetupRichMedia(rewardedRichMediaMoPubAdUnits);
    } catch (const std::exception&) {
    }
}

bool AdManager::IsMoPubSdkInitialized() {
    return mopub_->IsSdkInitialized();
}

void AdManager::ReportApplicationOpen(const std::string& iTunesAppId) {
    mopub_->ReportApplicationOpen(iTunesAppId);
}

void AdManager::SetMopubStatus(bool enabled) {
    mopub_->SetStatus(enabled);
}

void AdManager::Restart() {
    mopub_->Restart();
    // Before any decision is stored the ads start non-personalised; the key's default of 1 is
    // for its other readers.
    const bool consentGiven = engine::PlayerPrefs::HasKey("BC_GDPR_CONSENT") &&
                              engine::PlayerPrefs::GetInt("BC_GDPR_CONSENT", 1) != 0;
    InitializeMoPub(Bramblecast::MopubRoutineRunner(), Bramblecast::MoPubAdManagerConfig(),
                    consentGiven);
    // Raised last, so listeners find the unit lists already rebuilt.
    Restarted.Raise();
}

void AdManager::OnApplicationPauseStatusChanged(bool isPaused) {
    // The same clock that ReportOpportunity reads, so background seconds can be subtracted from
    // its gaps.
    float now = engine::Time::unscaledTime();
    if (isPaused) {
        // The counter has two uses: from pause to resume it holds the moment of the pause,
        // afterwards the length of that stay. A pause at 2 and a resume at 102 turn it from 2 into
        // 100, and the total grows by 100.
        _backgroundTimeCounter = now;
        pauseRecorded_ = true;
        return;
    }
    // A resume without its pause has no start to measure from, so it adds nothing.
    if (!pauseRecorded_) return;
    // Cleared so that a second resume in a row is ignored; it would otherwise take the length of
    // the last stay for a start time.
    pauseRecorded_ = false;
    _backgroundTimeCounter = now - _backgroundTimeCounter;
    _totalBackgroundTime += _backgroundTimeCounter;
}

void AdManager::RequestBanner(const std::string& adUnitId, AdPosition position,
                              MaxAdSize maxAdSize) {
    mopub_->RequestBanner(adUnitId, position, maxAdSize);
}
bool AdManager::IsBannerReady(const std::string& adUnitId) {
    return mopub_->IsBannerReady(adUnitId);
}
bool AdManager::IsBannerShown(const std::string& adUnitId) {
    return mopub_->IsBannerShown(adUnitId);
}
void AdManager::ShowBanner(const std::string& adUnitId) {
    mopub_->ShowBanner(adUnitId);
}
void AdManager::HideBanner(const std::string& adUnitId) {
    mopub_->HideBanner(adUnitId);
}
void AdManager::DestroyBanner(const std::string& adUnitId) {
    mopub_->DestroyBanner(adUnitId);
}
bool AdManager::IsBannerEnabled() {
    return mopub_->IsBannerEnabled();
}
void AdManager::DisableBanner() {
    mopub_->DisableBanner();
}
void AdManager::EnableBanner() {
    // Uses the ids from the last InitializeMoPub; before the first one the list is empty.
    mopub_->EnableBanner(bannerMoPubAdUnits);
}

void AdManager::SetInterstitialParameters(const std::vector<int>& requestWaitIntervals) {
    mopub_->SetInterstitialParameters(requestWaitIntervals);
}
void AdManager::RequestInterstitialAd(const std::string& adUnitId) {
    mopub_->RequestInterstitialAd(adUnitId);
}
bool AdManager::IsInterstitialReady(const std::string& adUnitId) {
    // While disabled, even a loaded interstitial counts as not ready, and the wrapper is not
    // asked.
    if (isInterstitialDisabled) return false;
    return mopub_->IsInterstitialReady(adUnitId);
}
void AdManager::DestroyInterstitialAd(const std::string& adUnitId) {
    mopub_->DestroyInterstitialAd(adUnitId);
}
void AdManager::DisableInterstitial() {
    mopub_->DisableInterstitialAd();
    // The manager keeps its own mark because ShowInterstitialAd must stop before it reports an
    // opportunity.
    isInterstitialDisabled = true;
}
void AdManager::EnableInterstitial() {
    mopub_->EnableInterstitialAd(interstitialMoPubAdUnits);
    isInterstitialDisabled = false;
}
bool AdManager::IsInterstitialEnabled() {
    return !isInterstitialDisabled;
}

void AdManager::SetRewardedVideoParameters(const std::vector<int>& requestWaitIntervals) {
    mopub_->SetRewardedVideoParameters(requestWaitIntervals);
}
void AdManager::RequestRewardedVideo(const std::string& adUnitId) {
    mopub_->RequestRewardedVideo(adUnitId);
}
bool AdManager::HasRewardedVideo(const std::string& adUnitId) {
    return mopub_->HasRewardedVideo(adUnitId);
}
std::vector<Reward> AdManager::GetAvailableRewards(const std::string& adUnitId) {
    return mopub_->GetAvailableRewards(adUnitId);
}
void AdManager::SelectReward(const std::string& adUnitId, const Reward& selectedReward) {
    mopub_->SelectReward(adUnitId, selectedReward);
}

// Example of a later report: the last one was at 112 s with 100 s of background, and now it is 162
// s with 140 s. The gap is 162 - 112 - (140 - 100) = 10 s. `from` is null for a format without a
// placement.
void AdManager::ReportOpportunity(float& lastTime, float& backgroundAtLast,
                                  const std::string& token, const std::string& status,
                                  const std::string& analyticsEvent, const std::string* from) {
    float now = engine::Time::unscaledTime();
    // Returns before the stored time moves, so gaps run from the last reported request. After a
    // report at 10.0, a request at 10.6 is skipped and one at 11.2 reports 1.2.
    if (now - lastTime <= kLeastOpportunityGap) return;
    // The exact comparison works because the field holds either its start value or a clock
    // reading.
    bool first = lastTime == -1;
    // Only the background stays since the format's last report belong to this gap.
    float seconds = first ? now - _totalBackgroundTime
                          : now - lastTime - (_totalBackgroundTime - backgroundAtLast);
    const char* key = first ? "first" : "gap";
    // Stored before anything is sent, so a failed send does not make the next request count this
    // gap again.
    lastTime = now;
    backgroundAtLast = _totalBackgroundTime;

    // Attribution and analytics have separate try blocks, so a failure in the first does not hold
    // back the second.
    try {
        AppTrackingEvent event(token);
        // Attribution gets text with two decimals, such as "5.00"; analytics below gets the number
        // itself.
        event.addCallbackParameter(key, NumberText::Fixed(seconds, 2));
        event.addCallbackParameter("status", status);
        Bramblecast::AppTrackingManager().TrackEvent(event, true);
    } catch (const std::exception&) {
        engine::Log::Info("\n+Send App Tracking Analytic exception - AdManager\n-{}", "");
    }
    try {
        AnalyticParameters parameters{{key, seconds}};
        if (from) parameters.Add("from", *from);
        BC_AnalyticsUtility::SendEventWithParameters(analyticsEvent, parameters, true, true);
    } catch (const std::exception& e) {
        LogAnalyticFailure(e);
    }
}

void AdManager::SendAnalyticEvent(const std::string& eventName) {
    try {
        BC_AnalyticsUtility::SendEvent(eventName, true, true);
    } catch (const std::exception& e) {
        LogAnalyticFailure(e);
    }
}

void AdManager::ShowInterstitialAd(const std::string& adUnitId) {
    // While disabled, nothing at all happens: no report, no show and no level index update.
    if (isInterstitialDisabled) return;
    // Without the pacing utility no gap can have passed.
    auto* pacing = BramblecastUtilityManager::Instance();
    bool canShow = pacing && pacing->CanShowInterstitial();
    bool ready = mopub_->IsInterstitialReady(adUnitId);
    // The gap is judged first, so a loaded ad still reports "gapNotReached" when the pacing
    // refuses. "showed" is chosen before the show is tried and stands even if the wrapper then
    // does not start it.
    const char* status = !canShow ? "gapNotReached" : ready ? "showed" : "notFilled";
    ReportOpportunity(_lastIntShowAttemptTime, intBackgroundAtLastOpp_,
                      Bramblecast::AppTrackingManager().GetInterstitialOpportunityEventId(), status,
                      "AD_INT_OPP", nullptr);
    if (canShow) {
        // Sent whenever the pacing allows a show, even with nothing loaded or within 1 s of the
        // last report.
        SendAnalyticEvent("AD_INT_EOPP");
        if (ready && mopub_->ShowInterstitialAd(adUnitId))
            FirebaseUserProperties::Increase_BC_count_INT(1);
    }
    // Reached whether or not an ad was shown.
    InGameAnalyticsProvider::UpdateLastLevelIndex();
}

void AdManager::ShowRewardedVideo(const std::string& adUnitId, const std::string& from) {
    // Rewarded videos ask neither the pacing utility nor the disabled mark; being loaded is
    // enough.
    bool ready = mopub_->HasRewardedVideo(adUnitId);
    ReportOpportunity(_lastRewShowAttemptTime, rewBackgroundAtLastOpp_,
                      Bramblecast::AppTrackingManager().GetRewardedOpportunityEventId(),
                      ready ? "showed" : "notFilled", "AD_REW_OPP", &from);
    if (ready && mopub_->ShowRewardedVideo(adUnitId, from))
        FirebaseUserProperties::Increase_BC_count_RV(1);
    InGameAnalyticsProvider::UpdateLastLevelIndex();
}

}  // namespace Production
