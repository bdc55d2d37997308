/*
 * Chooses between the production services and their development twins. One process-wide flag,
 * false by default, is read each time a Make function runs, and the caller gets a new object that
 * it owns through the service's interface. The flag therefore has to be set before the services
 * are made, and changing it later leaves existing objects as they are.
 */
#include "services/boot/service_factory.h"

#include "engine/core/statics.h"
#include "services/ads/ad_manager.h"
#include "services/ads/mo_pub_ad_manager.h"
#include "services/analytics/analytic_manager.h"
#include "services/attribution/app_tracking_manager.h"
#include "services/boot/crash_report_manager.h"
#include "services/boot/fcm_manager.h"
#include "services/boot/firebase_auth_manager.h"
#include "services/boot/firestore_manager.h"
#include "services/boot/gdpr_manager.h"
#include "services/boot/notification_manager.h"
#include "services/devtwins/ad_manager.h"
#include "services/devtwins/analytic_manager.h"
#include "services/devtwins/app_tracking_manager.h"
#include "services/devtwins/crash_report_manager.h"
#include "services/devtwins/fcm_manager.h"
#include "services/devtwins/firebase_auth_manager.h"
#include "services/devtwins/firestore_manager.h"
#include "services/devtwins/gdpr_manager.h"
#include "services/devtwins/notification_manager.h"
#include "services/devtwins/rating_system.h"
#include "services/devtwins/social_platform_manager.h"
#include "services/devtwins/twin_draws.h"
#include "services/social/social_platform_manager.h"
#include "services/store/rating_system.h"
#include "services/store/rating_system_config.h"

namespace {
bool s_development = false;
// Returns to the production services on a static reset, so a run that chose the twins does not
// pass that choice to the next one.
ENGINE_STATIC_RESET([] { s_development = false; });
}  // namespace

// Affects only later Make calls. Switching between two of them gives a mix of production and
// development services.
void ServiceFactory::UseDevelopmentServices(bool use) {
    s_development = use;
}
bool ServiceFactory::DevelopmentServices() {
    return s_development;
}
// Hands the seed to the twins' draws whether or not the flag is set, so it may be called before or
// after UseDevelopmentServices.
void ServiceFactory::SeedDevelopmentServices(uint32_t seed) {
    Development::SeededTwinDraws::SetRunSeed(seed);
}

// The production ad manager lives in the Production namespace, unlike the other production
// services here, which are global classes.
std::unique_ptr<IAdManager> ServiceFactory::MakeAdManager() {
    if (s_development) return std::make_unique<Development::AdManager>();
    return std::make_unique<Production::AdManager>();
}

std::unique_ptr<IAnalyticManager> ServiceFactory::MakeAnalyticManager() {
    if (s_development) return std::make_unique<Development::AnalyticManager>();
    // The twins reuse the production class names inside Development, so the leading :: marks the
    // global production class here and in the functions below.
    return std::make_unique<::AnalyticManager>();
}

std::unique_ptr<IAppTrackingManager> ServiceFactory::MakeAppTrackingManager() {
    if (s_development) return std::make_unique<Development::AppTrackingManager>();
    return std::make_unique<::AppTrackingManager>();
}

std::unique_ptr<ICrashReportManager> ServiceFactory::MakeCrashReportManager() {
    if (s_development) return std::make_unique<Development::CrashReportManager>();
    return std::make_unique<::CrashReportManager>();
}

std::unique_ptr<IFirestoreManager> ServiceFactory::MakeFirestoreManager() {
    if (s_development) return std::make_unique<Development::FirestoreManager>();
    return std::make_unique<::FirestoreManager>();
}

std::unique_ptr<IFirebaseAuthManager> ServiceFactory::MakeFirebaseAuthManager() {
    if (s_development) return std::make_unique<Development::FirebaseAuthManager>();
    return std::make_unique<::FirebaseAuthManager>();
}

// Each call makes a new object, but production notification managers share one state: once one has
// been initialized, another made later already reports itself ready.
std::unique_ptr<INotificationManager> ServiceFactory::MakeNotificationManager() {
    if (s_development) return std::make_unique<Development::NotificationManager>();
    return std::make_unique<::NotificationManager>();
}

std::unique_ptr<IFCMManager> ServiceFactory::MakeFCMManager() {
    if (s_development) return std::make_unique<Development::FCMManager>();
    return std::make_unique<::FCMManager>();
}

std::unique_ptr<ISocialPlatformManager> ServiceFactory::MakeSocialPlatformManager() {
    if (s_development) return std::make_unique<Development::SocialPlatformManager>();
    return std::make_unique<::SocialPlatformManager>();
}

// The only Make function that takes an argument: the twin and the production class are both built
// from the same configuration, so the caller need not know which one it gets.
std::unique_ptr<IRatingSystem> ServiceFactory::MakeRatingSystem(const RatingSystemConfig& config) {
    if (s_development) return std::make_unique<Development::RatingSystem>(config);
    return std::make_unique<::RatingSystem>(config);
}

// The production object subscribes to the mediation service's events as soon as it is made and
// unsubscribes when destroyed, so the owner must keep it for as long as consent changes matter.
std::unique_ptr<IGDPRManager> ServiceFactory::MakeGDPRManager() {
    if (s_development) return std::make_unique<Development::GDPRManager>();
    return std::make_unique<::GDPRManager>();
}
