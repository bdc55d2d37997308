/*
 * Checks which class stands behind each service that Bramblecast hands out, first service by
 * service and then through a whole boot on the twins. ExpectEveryService fetches the services from
 * the root's own accessors and passes each to ExpectClass, which looks at its dynamic type. The
 * choice in ServiceFactory has to be set before an accessor or the boot first asks for a service,
 * because a service already made keeps its class. The boot test also reads the service records to
 * see which outside services were called.
 */
#include "services/boot/service_factory.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/testing/test_world.h"
#include "sdk/records/service_records.h"
#include "services/ads/ad_manager.h"
#include "services/analytics/analytic_manager.h"
#include "services/attribution/app_tracking_manager.h"
#include "services/boot/bramblecast.h"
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
#include "services/social/social_platform_manager.h"
#include "services/store/rating_system.h"
#include "services/testing/boot_fixture.h"

namespace {

// Whether `service` is of the production class or of its twin, as the run asked.
template <typename ProductionClass, typename Twin, typename Interface>
void ExpectClass(Interface& service, bool development, const char* name) {
    // Names the service in a failure, since all the calls below share these two expectations.
    SCOPED_TRACE(name);
    // A failed pointer cast gives null, so each line turns a class test into a bool. Both lines
    // are needed: with development true, a twin derived from the production class would pass the
    // first and fail the second, and an unrelated class would fail the first.
    EXPECT_EQ(dynamic_cast<Twin*>(&service) != nullptr, development);
    EXPECT_EQ(dynamic_cast<ProductionClass*>(&service) != nullptr, !development);
}

// Asks the root rather than the factory, so the check covers what callers of Bramblecast really
// receive. A new service with a twin needs its own line here, or a wrong choice for it goes
// unnoticed.
void ExpectEveryService(bool development) {
    ExpectClass<Production::AdManager, Development::AdManager>(Bramblecast::AdManager(),
                                                               development, "ads");
    ExpectClass<AnalyticManager, Development::AnalyticManager>(Bramblecast::AnalyticManager(),
                                                               development, "analytics");
    ExpectClass<AppTrackingManager, Development::AppTrackingManager>(
        Bramblecast::AppTrackingManager(), development, "attribution");
    ExpectClass<CrashReportManager, Development::CrashReportManager>(
        Bramblecast::CrashReportManager(), development, "crash reports");
    ExpectClass<FirestoreManager, Development::FirestoreManager>(Bramblecast::FirestoreManager(),
                                                                 development, "document store");
    ExpectClass<FirebaseAuthManager, Development::FirebaseAuthManager>(
        Bramblecast::FirebaseAuthManager(), development, "sign-in");
    ExpectClass<NotificationManager, Development::NotificationManager>(
        Bramblecast::NotificationManager(), development, "notifications");
    ExpectClass<FCMManager, Development::FCMManager>(Bramblecast::FCMManager(), development,
                                                     "messaging");
    ExpectClass<SocialPlatformManager, Development::SocialPlatformManager>(
        Bramblecast::SocialPlatformManager(), development, "social platform");
    ExpectClass<RatingSystem, Development::RatingSystem>(Bramblecast::RatingSystem(), development,
                                                         "rating");
    ExpectClass<GDPRManager, Development::GDPRManager>(Bramblecast::GDPRManager(), development,
                                                       "consent");
}

TEST(ServiceFactoryTest, TheRootMakesTheProductionClassesUnlessADevelopmentRunAsked) {
    // Both sides run through the same checks, each pass with its own world and the choice set
    // before the first accessor is used.
    for (bool development : {false, true}) {
        SCOPED_TRACE(development ? "development" : "production");
        engine::testing::TestWorld world;
        ServiceFactory::UseDevelopmentServices(development);
        ExpectEveryService(development);
        // A service set back to the built-in one comes from the same side.
        Bramblecast::SetAnalyticManager(nullptr);
        // The accessor is asked again after the null above. The run's choice must still hold for
        // this later service: the twin in the development pass, the production class in the other.
        ExpectClass<AnalyticManager, Development::AnalyticManager>(Bramblecast::AnalyticManager(),
                                                                   development, "analytics again");
    }
}

// Adds nothing to the boot fixture; it gives these tests their own suite name.
class DevelopmentBootTest : public services::testing::BootFixture {};

TEST_F(DevelopmentBootTest, TheBootReachesTheMainSceneAskingNoOutsideServiceButRemoteConfig) {
    // Has to come before LoadBoot, since the boot makes and uses the services.
    ServiceFactory::UseDevelopmentServices(true);
    StandInMiniGameHost();
    LoadBoot();
    // The remote configuration waits on the notification twin and the attribution twin's
    // advertising identifier, then fetches as usual.
    EXPECT_LT(StepUntilMainBuilt(), 60);
    // Fatal, unlike the checks after it: without the main scene the rest would only report
    // follow-on failures.
    ASSERT_EQ(world.world().activeScene()->name(), "main");
    EXPECT_TRUE(Bramblecast::Initialized());
    EXPECT_TRUE(Bramblecast::NotificationManager().IsInitialized());
    EXPECT_TRUE(Bramblecast::FirebaseAuthManager().IsInited());
    EXPECT_TRUE(Bramblecast::AnalyticManager().IsInitialized());
    EXPECT_TRUE(Bramblecast::AnalyticManager().IsEnabled());
    RaiseMiniGameStarted();
    world.StepSeconds(2);
    // Repeated after the boot and two seconds of play, so a step that swapped a service for one of
    // the other side is caught.
    ExpectEveryService(true);
    for (const char* service : {"mediation", "gameanalytics", "firebase", "facebook", "attribution",
                                "crash-reports", "store", "game-services"}) {
        // An empty list means that no call was recorded under that name, so a twin that passed a
        // call on to its outside service would show up here.
        SCOPED_TRACE(service);
        EXPECT_TRUE(sdk::ServiceRecords::Lines(service).empty());
    }
    // The one service expected to leave lines. It also shows that recording works in this run, so
    // the empty lists above mean something.
    EXPECT_FALSE(sdk::ServiceRecords::Lines("remote-config").empty());
}

}  // namespace
