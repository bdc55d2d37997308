/*
 * Plays the ad manager for a test: calls are appended to calls_ and answered from public fields
 * that the test sets. The three plain queries for SDK, banner and interstitial switches are
 * answered without a record. A rewarded show stays in progress from ShowRewardedVideo until
 * FinishRewarded raises its event, and meanwhile no other can start. Interstitials have no such
 * state: CloseInterstitial simply reports the last unit shown.
 */
#include "services/testing/recording_ad_manager.h"

#include <algorithm>

namespace services::testing {

bool RecordingAdManager::HasRewardedVideo(const std::string& adUnitId) {
    calls_.push_back({"HasRewardedVideo", adUnitId, ""});
    // Not ready during a show, even while rewardedReady is true.
    return rewardedReady && !showing_;
}

void RecordingAdManager::ShowRewardedVideo(const std::string& adUnitId, const std::string& from) {
    calls_.push_back({"ShowRewardedVideo", adUnitId, from});
    // The attempt is already recorded, so Count("ShowRewardedVideo") includes refused ones. A
    // refused call leaves the unit and origin of the running show untouched.
    if (!rewardedReady || showing_) return;
    showing_ = true;
    showingUnit_ = adUnitId;
    showingFrom_ = from;
}

void RecordingAdManager::RequestRewardedVideo(const std::string& adUnitId) {
    calls_.push_back({"RequestRewardedVideo", adUnitId, ""});
}

bool RecordingAdManager::IsInterstitialReady(const std::string& adUnitId) {
    calls_.push_back({"IsInterstitialReady", adUnitId, ""});
    return interstitialReady;
}

void RecordingAdManager::ShowInterstitialAd(const std::string& adUnitId) {
    calls_.push_back({"ShowInterstitialAd", adUnitId, ""});
    // Remembered whatever interstitialReady says, since CloseInterstitial takes its unit from
    // here.
    lastInterstitialUnit_ = adUnitId;
}

void RecordingAdManager::RequestInterstitialAd(const std::string& adUnitId) {
    calls_.push_back({"RequestInterstitialAd", adUnitId, ""});
}

void RecordingAdManager::InitializeMoPub(engine::Behaviour*, const MoPubAdManagerConfig& settings,
                                         bool) {
    // Only the first interstitial unit is kept, as the record's unit, or an empty string when the
    // list is empty. The container and the consent flag are dropped.
    calls_.push_back(
        {"InitializeMoPub",
         settings.InterstitialAdUnits.empty() ? "" : settings.InterstitialAdUnits[0].id, ""});
}

bool RecordingAdManager::IsMoPubSdkInitialized() {
    return sdkInitialized;
}

void RecordingAdManager::ReportApplicationOpen(const std::string& iTunesAppId) {
    calls_.push_back({"ReportApplicationOpen", iTunesAppId, ""});
}

void RecordingAdManager::SetMopubStatus(bool enabled) {
    calls_.push_back({"SetMopubStatus", enabled ? "true" : "false", ""});
}

void RecordingAdManager::Restart() {
    calls_.push_back({"Restart", "", ""});
    // Raised after the record, so a handler already finds "Restart" in calls().
    Restarted.Raise();
}

void RecordingAdManager::RequestBanner(const std::string& adUnitId, AdPosition position,
                                       MaxAdSize maxAdSize) {
    calls_.push_back({"RequestBanner", adUnitId, ""});
    // Only the latest request's position and size are kept, for whichever unit it named.
    // bannerReady does not change; the test sets it.
    bannerPosition = position;
    bannerSize = maxAdSize;
}

bool RecordingAdManager::IsBannerReady(const std::string& adUnitId) {
    calls_.push_back({"IsBannerReady", adUnitId, ""});
    return bannerReady;
}

bool RecordingAdManager::IsBannerShown(const std::string& adUnitId) {
    calls_.push_back({"IsBannerShown", adUnitId, ""});
    return bannerShown;
}

void RecordingAdManager::ShowBanner(const std::string& adUnitId) {
    calls_.push_back({"ShowBanner", adUnitId, ""});
    // One flag covers every unit: showing "a" makes IsBannerShown("b") true as well. bannerEnabled
    // and bannerReady are not consulted.
    bannerShown = true;
}

void RecordingAdManager::HideBanner(const std::string& adUnitId) {
    calls_.push_back({"HideBanner", adUnitId, ""});
    bannerShown = false;
}

void RecordingAdManager::DestroyBanner(const std::string& adUnitId) {
    calls_.push_back({"DestroyBanner", adUnitId, ""});
    bannerShown = false;
}

bool RecordingAdManager::IsBannerEnabled() {
    return bannerEnabled;
}

void RecordingAdManager::DisableBanner() {
    calls_.push_back({"DisableBanner", "", ""});
    // Flips only the switch; a banner being shown keeps bannerShown true.
    bannerEnabled = false;
}

void RecordingAdManager::EnableBanner() {
    calls_.push_back({"EnableBanner", "", ""});
    bannerEnabled = true;
}

void RecordingAdManager::SetInterstitialParameters(const std::vector<int>& requestWaitIntervals) {
    calls_.push_back({"SetInterstitialParameters", "", ""});
    // The record carries no values, so a test reads the intervals from this field, which holds the
    // last list given.
    interstitialIntervals = requestWaitIntervals;
}

void RecordingAdManager::DisableInterstitial() {
    calls_.push_back({"DisableInterstitial", "", ""});
    interstitialEnabled = false;
}

void RecordingAdManager::EnableInterstitial() {
    calls_.push_back({"EnableInterstitial", "", ""});
    interstitialEnabled = true;
}

bool RecordingAdManager::IsInterstitialEnabled() {
    return interstitialEnabled;
}

void RecordingAdManager::SetRewardedVideoParameters(const std::vector<int>& requestWaitIntervals) {
    calls_.push_back({"SetRewardedVideoParameters", "", ""});
    rewardedIntervals = requestWaitIntervals;
}

std::vector<Reward> RecordingAdManager::GetAvailableRewards(const std::string& adUnitId) {
    calls_.push_back({"GetAvailableRewards", adUnitId, ""});
    // No rewards are ever offered, whatever the unit.
    return {};
}

void RecordingAdManager::SelectReward(const std::string& adUnitId, const Reward& selectedReward) {
    // The reward's label goes into the from field, since a record has no field of its own for it.
    calls_.push_back({"SelectReward", adUnitId, selectedReward.Label});
}

bool RecordingAdManager::FinishRewarded(AdResult result) {
    if (!showing_) return false;
    // Cleared before the event, so a handler that asks HasRewardedVideo gets the value of
    // rewardedReady instead of a false caused by the show that just ended.
    showing_ = false;
    OnRewardedVideoShowEvent.Raise(showingUnit_, showingFrom_, result);
    return true;
}

void RecordingAdManager::CloseInterstitial(AdResult result) {
    // Raises the event on every call, even a repeated one; before the first ShowInterstitialAd the
    // unit is empty.
    OnInterstitialShowEvent.Raise(lastInterstitialUnit_, result);
}

int RecordingAdManager::Count(const std::string& op) const {
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.op == op; }));
}

}  // namespace services::testing
