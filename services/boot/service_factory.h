#pragma once
// Which class stands behind each of the root's services: the production one, or its offline
// development twin when a development run asked for them (`app --dev-services`). The root asks
// here for every service it makes, so this is the one place that picks; a service without a
// twin comes from production either way (remote configuration, the country lookup and the
// tracking-pixel page are not made here at all).
//
// The choice is made before the root is first used; switching later changes only what is made
// afterwards (a service installed back to the built-in one, the rating made in Initialize).
#include <cstdint>
#include <memory>

class IAdManager;
class IAnalyticManager;
class IAppTrackingManager;
class ICrashReportManager;
class IFirestoreManager;
class IFirebaseAuthManager;
class INotificationManager;
class IFCMManager;
class ISocialPlatformManager;
class IRatingSystem;
class IGDPRManager;
class RatingSystemConfig;

class ServiceFactory {
public:
    static void UseDevelopmentServices(bool use);
    static bool DevelopmentServices();
    // The twins' simulated odds replay from this seed.
    static void SeedDevelopmentServices(uint32_t seed);

    static std::unique_ptr<IAdManager> MakeAdManager();
    static std::unique_ptr<IAnalyticManager> MakeAnalyticManager();
    static std::unique_ptr<IAppTrackingManager> MakeAppTrackingManager();
    static std::unique_ptr<ICrashReportManager> MakeCrashReportManager();
    static std::unique_ptr<IFirestoreManager> MakeFirestoreManager();
    static std::unique_ptr<IFirebaseAuthManager> MakeFirebaseAuthManager();
    static std::unique_ptr<INotificationManager> MakeNotificationManager();
    static std::unique_ptr<IFCMManager> MakeFCMManager();
    static std::unique_ptr<ISocialPlatformManager> MakeSocialPlatformManager();
    static std::unique_ptr<IRatingSystem> MakeRatingSystem(const RatingSystemConfig& config);
    static std::unique_ptr<IGDPRManager> MakeGDPRManager();
};
