#include "services/boot/bramblecast.h"

#include "engine/core/statics.h"
#include "services/ads/bc_ad_utility.h"
#include "services/ads/i_ad_manager.h"
#include "services/ads/offline_ad_manager.h"
#include "services/analytics/i_analytic_manager.h"
#include "services/analytics/offline_analytic_manager.h"
#include "services/boot/i_rating_system.h"
#include "services/boot/offline_rating_system.h"

namespace {
struct Services {
    std::unique_ptr<IAdManager> ads;
    std::unique_ptr<IAnalyticManager> analytics;
    std::unique_ptr<IRatingSystem> rating;
    MoPubAdManagerConfig config = Bramblecast::OfflineAdUnits();
};
Services& S() {
    static Services s;
    return s;
}
ENGINE_STATIC_RESET([] {
    BC_AdUtility::Attach(nullptr);
    S() = Services{};
});
}  // namespace

::MoPubAdManagerConfig Bramblecast::OfflineAdUnits() {
    ::MoPubAdManagerConfig c;
    c.InterstitialAdUnits.push_back({"offline-interstitial"});
    c.RewardedAdUnits.push_back({"offline-rewarded"});
    c.BannerAdUnits.push_back({"offline-banner"});
    return c;
}

IAdManager& Bramblecast::AdManager() {
    auto& s = S();
    if (!s.ads) {
        s.ads = std::make_unique<OfflineAdManager>();
        BC_AdUtility::Attach(s.ads.get());
    }
    return *s.ads;
}

IAnalyticManager& Bramblecast::AnalyticManager() {
    auto& s = S();
    if (!s.analytics) s.analytics = std::make_unique<OfflineAnalyticManager>();
    return *s.analytics;
}

IRatingSystem& Bramblecast::RatingSystem() {
    auto& s = S();
    if (!s.rating) s.rating = std::make_unique<OfflineRatingSystem>();
    return *s.rating;
}

::MoPubAdManagerConfig& Bramblecast::MoPubAdManagerConfig() {
    return S().config;
}

void Bramblecast::SetAdManager(std::unique_ptr<IAdManager> manager) {
    auto& s = S();
    BC_AdUtility::Attach(nullptr);
    s.ads = std::move(manager);
    if (s.ads) BC_AdUtility::Attach(s.ads.get());
}

void Bramblecast::SetAnalyticManager(std::unique_ptr<IAnalyticManager> manager) {
    S().analytics = std::move(manager);
}

void Bramblecast::SetRatingSystem(std::unique_ptr<IRatingSystem> rating) {
    S().rating = std::move(rating);
}

void Bramblecast::SetMoPubAdManagerConfig(const ::MoPubAdManagerConfig& config) {
    S().config = config;
}
