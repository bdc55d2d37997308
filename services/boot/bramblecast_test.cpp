/*
 * Checks the services' root: the order of its start-up steps, the services that stand in by
 * default, how it stays a single instance, and how pauses and the country reach analytics. Tests
 * that call LoadBoot get the root from the boot scene, where the initializer lets one frame pass
 * before it calls Initialize, hence the step that follows. Others make a bare root, which stays
 * uninitialized until Initialize is called on it. The root and its services are reached through
 * static accessors, so several tests compare what these return before and after an event.
 */
#include "services/boot/bramblecast.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/testing/expect_error.h"
#include "sdk/mediation/mediation.h"
#include "sdk/records/service_records.h"
#include "services/ads/ad_manager.h"
#include "services/ads/bramblecast_utility_manager.h"
#include "services/analytics/analytic_manager.h"
#include "services/analytics/in_game_analytics_provider.h"
#include "services/boot/editor_retrieved_data.h"
#include "services/boot/firebase_auth_manager.h"
#include "services/boot/notification_manager.h"
#include "services/location/ip_location.h"
#include "services/testing/boot_fixture.h"
#include "services/testing/recording_services.h"

namespace {

using services::testing::BootFixture;

class BramblecastTest : public BootFixture {};

// The whole list is compared, so a step added to Initialize, dropped from it or moved has to be
// changed here too.
TEST_F(BramblecastTest, InitializeRunsItsStepsInOrderAndEnablesTheProductionHub) {
    LoadBoot();
    world.StepFrame();
    EXPECT_EQ(Bramblecast::InitializeSteps(),
              (std::vector<std::string>{
                  "InGameAnalyticsProvider", "Rename", "ConversionValuesManager", "RoutineHosts",
                  "RatingSystem", "GDPRManager", "SessionCounter", "PixelWebView",
                  "DeepLinkManager", "AnalyticManager", "SocialPlatformManager",
                  "FirebaseAuthManager", "NotificationManager", "IPLocation", "Initialized"}));
    EXPECT_TRUE(InGameAnalyticsProvider::IsInitialized());
    // The accessor hands out an interface, so the cast shows which implementation is behind it;
    // null would mean a different one.
    auto* hub = dynamic_cast<AnalyticManager*>(&Bramblecast::AnalyticManager());
    ASSERT_NE(hub, nullptr) << "the production hub stands in by default";
    EXPECT_TRUE(hub->IsEnabled());
    EXPECT_TRUE(Bramblecast::FirebaseAuthManager().IsInited());
    EXPECT_TRUE(Bramblecast::NotificationManager().IsInitialized());
    // Its routine host sits under the root, beside the two made from the template.
    ASSERT_NE(hub->routineHost(), nullptr);
    EXPECT_EQ(hub->routineHost()->transform()->parent(), Bramblecast::Stored()->transform());
    ASSERT_NE(Bramblecast::MopubRoutineRunner(), nullptr);
    EXPECT_EQ(Bramblecast::MopubRoutineRunner()->transform()->parent(),
              Bramblecast::Stored()->transform());
    // The authored record gives 1, where the bare root in the next test reads -1.
    EXPECT_EQ(Bramblecast::Stored()->EditorRetrievedDataAsset().BuildNumber(), 1);
}

TEST_F(BramblecastTest, TheStartRoutineWaitsForInitialize) {
    auto* root = world.MakeWith<Bramblecast>("Root");
    // There is no initializer here to call Initialize. The frames let the start routine begin,
    // which Started shows, while Initialized stays false until the explicit call below.
    world.StepFrames(3);
    EXPECT_TRUE(Bramblecast::Started());
    EXPECT_FALSE(Bramblecast::Initialized());
    {
        // Nothing authored: the routine hosts have no template to come from.
        engine::testing::ExpectError noTemplate("Instantiate: no template given");
        root->Initialize();
    }
    // The missing template is logged but does not stop Initialize, which still reaches its last
    // step.
    EXPECT_TRUE(Bramblecast::Initialized());
    // No build-number record either, so it reads -1.
    EXPECT_EQ(root->EditorRetrievedDataAsset().BuildNumber(), -1);
}

// The duplicate has to remove its own object without tearing down what the first root set up. That
// is why the stored root and the hub's address are compared and the hub must still be enabled
// afterwards.
TEST_F(BramblecastTest, ASecondRootDestroysItselfAndLeavesTheServices) {
    LoadBoot();
    world.StepFrame();
    Bramblecast* first = Bramblecast::Stored();
    IAnalyticManager* hub = &Bramblecast::AnalyticManager();
    engine::Ref<engine::GameObject> second(world.MakeWith<Bramblecast>("Again")->gameObject());
    // The duplicate is looked at after a full frame, by which time its object has to be gone.
    world.StepFrame();
    EXPECT_FALSE(second);
    EXPECT_EQ(Bramblecast::Stored(), first);
    EXPECT_EQ(&Bramblecast::AnalyticManager(), hub);
    EXPECT_TRUE(hub->IsEnabled());
}

TEST_F(BramblecastTest, TheBootSceneStartsTheProductionAdRoadThroughItsPacingUtility) {
    LoadBoot();
    ASSERT_NE(dynamic_cast<Production::AdManager*>(&Bramblecast::AdManager()), nullptr)
        << "the production ad manager stands in by default";
    BramblecastUtilityManager* pacing = BramblecastUtilityManager::Instance();
    ASSERT_NE(pacing, nullptr);
    // On its own object beside the root, under the parent that survives the hand-over.
    engine::GameObject* root = Bramblecast::Stored()->gameObject();
    EXPECT_NE(pacing->gameObject(), root);
    EXPECT_EQ(pacing->transform()->parent(), root->transform()->parent());
    EXPECT_EQ(pacing->name(), "BramblecastUtilityManager");

    StepUntilMainBuilt();
    ASSERT_EQ(mainBuilds, 1);
    // The same pointer after the load shows that the utility was carried over and not made again.
    EXPECT_EQ(BramblecastUtilityManager::Instance(), pacing);
    // The start-up apply started the mediation service; the utility then asked for each format.
    EXPECT_TRUE(Bramblecast::AdManager().IsMoPubSdkInitialized());
    // The count is exact: if the utility asked for a format twice during the boot, it would read 2
    // here.
    for (const char* call : {"RequestBanner", "RequestRewardedVideo", "RequestInterstitialAd"})
        EXPECT_EQ(sdk::ServiceRecords::Calls("mediation", call).size(), 1u) << call;

    // A second one goes with its own object only.
    engine::Ref<engine::GameObject> second(
        world.MakeWith<BramblecastUtilityManager>("Again")->gameObject());
    world.StepFrame();
    EXPECT_FALSE(second);
    EXPECT_EQ(BramblecastUtilityManager::Instance(), pacing);
    EXPECT_EQ(Bramblecast::Stored()->gameObject(), root);
}

TEST_F(BramblecastTest, InstanceSearchesTheScenesRootsNamingEachInTheErrorLog) {
    auto* holder = world.Make("Holder");
    world.Make("First");
    auto* inner = world.Make("Inner", holder);
    // Deactivated before the component is added, because on an active object Awake would run and
    // store the root, leaving nothing to search for.
    inner->SetActive(false);
    inner->AddComponent<Bramblecast>();
    // Awake never ran (inactive), so nothing is stored and the search finds it.
    engine::testing::ExpectError holderName("Bramblecast -> Holder");
    engine::testing::ExpectError found("Bramblecast -> Inner");
    // The search goes from Holder down to its child Inner and accepts the component there although
    // the object is inactive. It stores what it finds, so the repeated call returns the same root
    // without logging the names again.
    EXPECT_EQ(Bramblecast::Instance(), inner->GetComponent<Bramblecast>());
    EXPECT_EQ(Bramblecast::Instance(), inner->GetComponent<Bramblecast>());
    EXPECT_EQ(holderName.seen(), 1) << "the second call is answered from the stored root";
}

// The handler notes how many pauses the hub had recorded when the signal came. With the hub told
// first, it reads 1 for the pause and 2 for the resume; with the signal first, it would read 0 and
// 1.
TEST_F(BramblecastTest, PauseAndResumeReachTheHubBeforeTheSignal) {
    services::testing::RecordingServices recording;
    world.MakeWith<Bramblecast>("Root");
    std::vector<std::string> order;
    Bramblecast::ApplicationPauseStatusChanged().Add([&](bool paused) {
        order.push_back(std::string(paused ? "paused" : "resumed") + " after hub saw " +
                        std::to_string(recording.analytics().pauses.size()));
    });
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    EXPECT_EQ(order,
              (std::vector<std::string>{"paused after hub saw 1", "resumed after hub saw 2"}));
    EXPECT_EQ(recording.analytics().pauses, (std::vector<bool>{true, false}));
}

// The country comes from an impression here: the authored services have no hosts, so the lookup
// has already failed when the boot scene is built.
void TrackImpression(const std::string& country) {
    sdk::ImpressionData data;
    data.country = country;
    sdk::Mediation::Events().OnImpressionTrackedEvent.Raise("unit", data);
}

// The parameter says whether the impression comes before Initialize (true) or after it (false).
class BramblecastCountryTest : public BootFixture, public ::testing::WithParamInterface<bool> {};

// With true, the country is known when the frame runs Initialize, so the count is 1 straight away.
// With false it is 0 after that frame, and the impression that follows brings it to 1. Both orders
// must end with a single event that carries the same code.
TEST_P(BramblecastCountryTest, TheCountryIsReportedOnceWhetherItCameBeforeInitializeOrAfter) {
    namespace loc = Vantorix::Bramblecast::IPLocation;
    const bool before = GetParam();
    services::testing::RecordingServices recording;
    LoadBoot();
    // With the lookup already failed, only the impression can bring a country, which keeps the
    // counts below exact.
    ASSERT_EQ(loc::IPLocation::Data().Status, loc::StatusType::Failed);
    if (before) TrackImpression("TR");
    world.StepFrame();
    ASSERT_TRUE(Bramblecast::Initialized());
    EXPECT_EQ(recording.analytics().Count("CountryObtained"), before ? 1 : 0);
    if (!before) TrackImpression("TR");
    // A later report of the lookup does not send it again.
    loc::IPLocation::LocationObtained().Raise(loc::IPLocation::Data());
    world.StepFrames(2);
    // Sending on each report would make this 2, as the country was already known when the report
    // was raised by hand.
    ASSERT_EQ(recording.analytics().Count("CountryObtained"), 1);
    const auto* sent = recording.analytics().Last("CountryObtained");
    // Asserted first because the next check dereferences the parameters.
    ASSERT_TRUE(sent->parameters);
    EXPECT_EQ(*sent->parameters, (AnalyticParameters{{"CountryCode", "TR"}}));
}

// Bool() supplies false and true, so the test runs once for each order.
INSTANTIATE_TEST_SUITE_P(BeforeOrAfter, BramblecastCountryTest, ::testing::Bool());

}  // namespace
