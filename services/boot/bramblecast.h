#pragma once
// The services' root: it owns one object of every service for the life of the process. Until a
// service is installed the offline one stands in, so the game runs (and plays its rewarded
// flows) without any outside service.
#include <memory>

#include "engine/core/component.h"
#include "services/ads/mo_pub_ad_manager_config.h"

class IAdManager;
class IAnalyticManager;
class IRatingSystem;

class Bramblecast : public engine::Script {
public:
    static IAdManager& AdManager();
    static IAnalyticManager& AnalyticManager();
    static IRatingSystem& RatingSystem();
    // The ad units in use.
    static ::MoPubAdManagerConfig& MoPubAdManagerConfig();

    // Installing replaces (and destroys) the previous service; nullptr goes back to offline.
    static void SetAdManager(std::unique_ptr<IAdManager> manager);
    static void SetAnalyticManager(std::unique_ptr<IAnalyticManager> manager);
    static void SetRatingSystem(std::unique_ptr<IRatingSystem> rating);
    static void SetMoPubAdManagerConfig(const ::MoPubAdManagerConfig& config);

    // The units the offline services answer for.
    static ::MoPubAdManagerConfig OfflineAdUnits();
};
