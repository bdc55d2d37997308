#include "services/testing/recording_ad_manager.h"

#include <algorithm>

namespace services::testing {

bool RecordingAdManager::HasRewardedVideo(const std::string& adUnitId) {
    calls_.push_back({"HasRewardedVideo", adUnitId, ""});
    return rewardedReady && !showing_;
}

void RecordingAdManager::ShowRewardedVideo(const std::string& adUnitId, const std::string& from) {
    calls_.push_back({"ShowRewardedVideo", adUnitId, from});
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
    lastInterstitialUnit_ = adUnitId;
}

void RecordingAdManager::RequestInterstitialAd(const std::string& adUnitId) {
    calls_.push_back({"RequestInterstitialAd", adUnitId, ""});
}

bool RecordingAdManager::FinishRewarded(AdResult result) {
    if (!showing_) return false;
    showing_ = false;
    OnRewardedVideoShowEvent.Raise(showingUnit_, showingFrom_, result);
    return true;
}

void RecordingAdManager::CloseInterstitial(AdResult result) {
    OnInterstitialShowEvent.Raise(lastInterstitialUnit_, result);
}

int RecordingAdManager::Count(const std::string& op) const {
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.op == op; }));
}

}  // namespace services::testing
