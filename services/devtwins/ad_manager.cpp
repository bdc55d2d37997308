/*
 * Stands in for the ad manager by setting plain flags and raising the result events from inside
 * the show calls. A caller therefore has to add its handler before it calls a show method, and the
 * handler runs before that call returns. The constructor ties the banner relay to the inner
 * mediation twin and the destructor unties it.
 */
#include "services/devtwins/ad_manager.h"

#include <cmath>

#include "engine/core/world.h"
#include "services/boot/bramblecast_logger.h"
#include "services/devtwins/mo_pub_ad_manager.h"

namespace Development {
namespace {

std::vector<std::string> Ids(const std::vector<AdInfo>& units) {
    std::vector<std::string> ids;
    ids.reserve(units.size());
    for (const AdInfo& u : units) ids.push_back(u.id);
    return ids;
}

}  // namespace

// Null draws are replaced here and ignored by SetDraws, so draws_ is never null and
// ShowRewardedVideo can use it unchecked.
AdManager::AdManager(std::unique_ptr<TwinDraws> draws)
    : mopub_(std::make_unique<Development::MoPubAdManager>()),
      draws_(draws ? std::move(draws) : std::make_unique<SeededTwinDraws>()) {
    // The handler holds this object's address, so it has to be removed before the object goes.
    bannerToken_ = mopub_->OnBannerLoadedEvent().Add(
        [this](const std::string& unit, float height) { OnBannerLoadedEvent.Raise(unit, height); });
}

AdManager::~AdManager() {
    mopub_->OnBannerLoadedEvent().Remove(bannerToken_);
}

void AdManager::SetDraws(std::unique_ptr<TwinDraws> draws) {
    if (draws) draws_ = std::move(draws);
}

// Only the unit ids are kept, replacing earlier lists; the container and the consent flag are not
// used.
void AdManager::InitializeMoPub(engine::Behaviour*, const MoPubAdManagerConfig& settings, bool) {
    interstitialMoPubAdUnits = Ids(settings.InterstitialAdUnits);
    rewardedVideoMoPubAdUnits = Ids(settings.RewardedAdUnits);
    bannerMoPubAdUnits = Ids(settings.BannerAdUnits);
    rewardedRichMediaMoPubAdUnits = Ids(settings.RichMediaAdUnits);
}

void AdManager::ReportApplicationOpen(const std::string& iTunesAppId) {
    BC_LOG("ReportApplicationOpen : " + iTunesAppId);
    (void)iTunesAppId;
}

void AdManager::SetMopubStatus(bool enabled) {
    mopub_->SetStatus(enabled);
}

void AdManager::Restart() {
    Restarted.Raise();
}

// One pair of flags serves all units, so the unit id makes no difference.
void AdManager::RequestBanner(const std::string&, AdPosition, MaxAdSize) {
    isBannerReady = true;
    isBannerShown = true;
}

void AdManager::DestroyBanner(const std::string&) {
    isBannerReady = false;
    isBannerShown = false;
}

void AdManager::RequestInterstitialAd(const std::string& adUnitId) {
    BC_LOG("RequestInterstitialAd : " + adUnitId);
    (void)adUnitId;
}

void AdManager::DestroyInterstitialAd(const std::string& adUnitId) {
    BC_LOG("DestroyInterstitialAd : " + adUnitId);
    (void)adUnitId;
}

void AdManager::ShowInterstitialAd(const std::string& adUnitId) {
    // Returns without any event, so a caller must not wait for a close.
    if (isInterstitialDisabled) return;
    interstitialCycleStartTime = static_cast<int>(std::floor(engine::Time::time()));
    // Copied because the argument may refer into the public unit lists, which a handler could
    // refill during the raise.
    const std::string unit = adUnitId;
    OnInterstitialShowEvent.Raise(unit, AdResult::CLOSE);
}

void AdManager::RequestRewardedVideo(const std::string& adUnitId) {
    BC_LOG("RequestRewardedVideo : " + adUnitId);
    (void)adUnitId;
}

void AdManager::ShowRewardedVideo(const std::string& adUnitId, const std::string& from) {
    const std::string unit = adUnitId;
    const std::string placement = from;
    // 10 still closes without a reward and 11 is the first draw that rewards, so 11 of the 100
    // values close.
    const AdResult result = draws_->Draw() <= 10 ? AdResult::CLOSE : AdResult::REWARD;
    OnRewardedVideoShowEvent.Raise(unit, placement, result);
}

std::vector<Reward> AdManager::GetAvailableRewards(const std::string&) {
    return {Reward{"test", 0}};
}

// The choice is only logged; a later ShowRewardedVideo doesn't depend on it.
void AdManager::SelectReward(const std::string& adUnitId, const Reward& selectedReward) {
    BC_LOG_FORMAT("SelectReward : {0} - {1}", {adUnitId, selectedReward.ToString()});
    (void)adUnitId;
    (void)selectedReward;
}

}  // namespace Development
