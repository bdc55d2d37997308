/*
 * Runs the boot scene frame by frame and checks the order of the hand-over to the main scene. Most
 * tests load the boot scene, look at the state before the initializer's one-frame wait ends, then
 * step until main has been built and look again. Whether a minigame host is stood in before the
 * boot decides which of the two ways of reporting the start is tested. Requests, service calls and
 * the clock are replaced or recorded, so the checks can name exact counts and values.
 */
#include "services/boot/bramblecast_initializer.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/utc_clock.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/routine/routine.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/fake_http_client.h"
#include "sdk/attribution/attribution.h"
#include "sdk/core/delivery.h"
#include "sdk/mediation/mediation.h"
#include "sdk/records/service_records.h"
#include "services/attribution/app_tracking_manager.h"
#include "services/attribution/ios_att_conversion_manager.h"
#include "services/boot/bramblecast.h"
#include "services/boot/game_type_registry.h"
#include "services/location/ip_location.h"
#include "services/remoteconfig/rc_manager.h"
#include "services/testing/boot_fixture.h"

namespace {

using services::testing::BootFixture;

class BramblecastInitializerTest : public BootFixture {};

// The subscriber count follows the hand-over: 0 during the one-frame wait, 2 once the services
// have started, and 1 after the initializer has detached itself on the first completion.
TEST_F(BramblecastInitializerTest, ServicesStartAfterOneFrameAndTheFirstFetchCompletionLoadsMain) {
    StandInMiniGameHost();
    LoadBoot();
    ASSERT_NE(Bramblecast::Stored(), nullptr);
    EXPECT_FALSE(Bramblecast::Initialized()) << "the start waits one frame";
    EXPECT_EQ(RCManager::FetchingCompleted.Count(), 0);
    world.StepFrame();
    EXPECT_TRUE(Bramblecast::Initialized());
    // The initializer's handler, and the remote configuration's own completion flag.
    EXPECT_EQ(RCManager::FetchingCompleted.Count(), 2);
    EXPECT_EQ(mainBuilds, 0);
    // Without an endpoint the fetch and its retries fail frame by frame, well before the
    // deadline.
    EXPECT_LT(StepUntilMainBuilt(), 60);
    EXPECT_EQ(mainBuilds, 1);
    EXPECT_EQ(RCManager::FetchingCompleted.Count(), 1) << "the initializer stayed subscribed";
    EXPECT_EQ(world.world().activeScene()->name(), "main");
    // The services and the initializer moved out of the boot scene with their parent.
    EXPECT_NE(Bramblecast::Stored(), nullptr);
    EXPECT_NE(engine::GameObject::Find("BramblecastInitializer"), nullptr);

    // Later completions (fetches after a long pause) load nothing.
    RCManager::FetchingCompleted.Raise(true);
    // A scene load takes effect at the end of a frame, so these frames give an unwanted one time
    // to show in mainBuilds.
    world.StepFrames(3);
    EXPECT_EQ(mainBuilds, 1);
}

TEST_F(BramblecastInitializerTest, TheCountryLookupStartsFirstAndRunsOnTheInitializerPastTheBoot) {
    namespace loc = Vantorix::Bramblecast::IPLocation;
    engine::testing::FakeHttpClient http;
    loc::IPLocation::Settings().hosts = {"http://country.test"};
    // No ad impression brings a country first.
    sdk::Mediation::Settings().defaultUnit.impressionAt = "never";
    StandInMiniGameHost();
    LoadBoot();
    // The request is out while the services are still waiting for their frame, which places it in
    // the initializer's Awake.
    ASSERT_EQ(http.sent().size(), 1u);
    EXPECT_EQ(http.sent()[0].request.url, "http://country.test/v2/free/self/countryCode");
    EXPECT_FALSE(Bramblecast::Initialized());
    auto* initializer =
        engine::GameObject::Find("BramblecastInitializer")->GetComponent<BramblecastInitializer>();
    auto& routines = world.world().GetSystem<engine::RoutineScheduler>();
    StepUntilMainBuilt();
    ASSERT_EQ(world.world().activeScene()->name(), "main");
    // The one-frame wait has ended by now, so the lookup is the only routine left on the
    // initializer.
    EXPECT_EQ(routines.RunningCount(initializer), 1) << "the request waits on the initializer";
    http.AnswerLatestNow(engine::testing::Reply("TR"));
    // A frame has to run before the waiting routine takes up the answer.
    world.StepFrame();
    EXPECT_EQ(loc::IPLocation::Data().Country, "TR");
}

TEST_F(BramblecastInitializerTest, AttributionStartsBeforeTheRootWithTheAuthoredTokens) {
    StandInMiniGameHost();
    LoadBoot();
    // The one-frame wait is still on, so the start recorded below can't come from Initialize.
    EXPECT_FALSE(Bramblecast::Initialized());
    auto starts = sdk::ServiceRecords::Calls("attribution", "Start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["args"]["environment"], "production");
    EXPECT_EQ(starts[0]["args"]["appTokenSet"], true);
    auto& manager = static_cast<AppTrackingManager&>(Bramblecast::AppTrackingManager());
    EXPECT_EQ(manager.GetRewardedOpportunityEventId(), "rew7op");
    engine::GameObject* host = engine::GameObject::Find(AppTrackingManager::kRoutineHostName);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->transform()->parent(), Bramblecast::Stored()->transform());

    StepUntilMainBuilt();
    EXPECT_EQ(mainBuilds, 1);
    EXPECT_TRUE(manager.isInitilized());
    EXPECT_NE(engine::GameObject::Find(AppTrackingManager::kServiceObjectName), nullptr)
        << "the service's object went with the boot scene";
}

// The raise with 7 brings early to 1 and detaches the initializer, so the raise with 3 leaves it
// there. The late handler runs inside AddMainSceneLoaded, which brings late to 1 and returns an
// empty token; it is not kept, so the raise with 4 changes nothing.
TEST_F(BramblecastInitializerTest, TheFirstMiniGameStartIsReportedOnceAndLateHandlersRunAtOnce) {
    StandInMiniGameHost();
    LoadBoot();
    int early = 0, late = 0;
    BramblecastInitializer::AddMainSceneLoaded([&] { ++early; });
    StepUntilMainBuilt();
    EXPECT_EQ(mainBuilds, 1);
    EXPECT_FALSE(BramblecastInitializer::IsMainSceneLoaded()) << "the main scene alone is not it";
    RaiseMiniGameStarted(7);
    EXPECT_EQ(early, 1);
    RaiseMiniGameStarted(3);  // the next level
    EXPECT_EQ(early, 1);
    EXPECT_FALSE(BramblecastInitializer::AddMainSceneLoaded([&] { ++late; }));
    EXPECT_EQ(late, 1);
    RaiseMiniGameStarted(4);
    EXPECT_EQ(late, 1);
}

TEST_F(BramblecastInitializerTest, BootObjectsGoOnePhysicsStepAfterTheFirstMiniGameStart) {
    StandInMiniGameHost();
    LoadBoot();
    StepUntilMainBuilt();
    ASSERT_EQ(mainBuilds, 1);
    // A Ref turns false once its object is destroyed, so it can still be tested afterwards, which
    // a raw pointer could not.
    engine::Ref<engine::GameObject> placeholder(engine::GameObject::Find("BootPlaceholder"));
    ASSERT_TRUE(placeholder) << "it outlives the main scene's load";
    RaiseMiniGameStarted();
    // 60 frames a second against 50 physics steps: within two frames one step has run.
    world.StepFrames(2);
    EXPECT_FALSE(placeholder);

    // One made after the signal goes one physics step later too.
    auto* late = world.MakeWith<DestroyAfterMainSceneLoad>("LateBootObject");
    engine::Ref<engine::GameObject> lateObject(late->gameObject());
    // Its Awake found the flag set and left it enabled, so Start runs without a further signal.
    world.StepFrames(2);
    EXPECT_FALSE(lateObject);
}

TEST_F(BramblecastInitializerTest,
       WithoutAMiniGameHostAStartTrackerReportsTheMainScenesFirstFrame) {
    // A registered host would send the report down the other path, and no tracker would be made.
    ASSERT_FALSE(GameTypeRegistry::HasType(BramblecastInitializer::kMiniGameSystemType));
    LoadBoot();
    int reported = 0;
    BramblecastInitializer::AddMainSceneLoaded([&] { ++reported; });
    StepUntilMainBuilt();  // main loads at the end of the frame the fetch completes in
    ASSERT_EQ(mainBuilds, 1);
    EXPECT_NE(engine::GameObject::Find("StartTracker"), nullptr);
    // The tracker is made as main loads but reports only in the next frame; one more frame then
    // sees its object gone.
    EXPECT_EQ(reported, 0);
    world.StepFrame();
    EXPECT_EQ(reported, 1);
    world.StepFrame();
    EXPECT_EQ(engine::GameObject::Find("StartTracker"), nullptr);
}

TEST_F(BramblecastInitializerTest, AnotherSceneLoadedFirstLeavesTheHandOverWaitingForMain) {
    // Without a minigame host the main scene's load is what makes the start tracker, so the
    // tracker shows whether the initializer was still listening when main came.
    LoadBoot();
    // Ends the one-frame wait, so the initializer subscribes before the redirecting handler below
    // and asks for main ahead of it.
    world.StepFrame();
    int reported = 0;
    BramblecastInitializer::AddMainSceneLoaded([&] { ++reported; });
    // Someone else asks for another scene right after the hand-over asked for main.
    bool redirected = false;
    RCManager::FetchingCompleted.Add([&](bool) {
        // The later request replaces the one for main, as the checks on the active scene and
        // mainBuilds show.
        if (!redirected) world.world().LoadScene("other");
        redirected = true;
    });
    // The bound turns a fetch that does not complete into a failed assertion below instead of an
    // endless loop.
    for (int i = 0; i < 600 && !redirected; ++i) {
        world.StepFrame();
        sdk::JoinWorkers();
    }
    ASSERT_TRUE(redirected);
    ASSERT_EQ(world.world().activeScene()->name(), "other");
    EXPECT_EQ(mainBuilds, 0);
    EXPECT_EQ(engine::GameObject::Find("StartTracker"), nullptr);

    // OnSceneLoaded returned early for "other" without detaching, so this load still makes the
    // tracker.
    world.world().LoadScene("main");
    world.StepFrame();
    EXPECT_EQ(mainBuilds, 1);
    EXPECT_NE(engine::GameObject::Find("StartTracker"), nullptr);
    world.StepFrame();
    EXPECT_EQ(reported, 1);
}

TEST_F(BramblecastInitializerTest, TheInstallDateIsRecordedAtCreationWhenNoneIsStored) {
    const auto before = engine::UtcClock::Parse("2026-12-28T02:00:00Z").value();
    engine::UtcClock::Set(before);
    LoadBoot();
    EXPECT_FALSE(Bramblecast::Initialized()) << "written before the one-frame wait";
    const auto stored = engine::UtcClock::Parse(
        engine::PlayerPrefs::GetString(IOSATTConversionManager::kInstallDateKey));
    ASSERT_TRUE(stored);
    // The clock may move on while the scene loads, so the date is held between two bounds and not
    // to one exact value.
    EXPECT_GE(*stored, before);
    EXPECT_LE(*stored, engine::UtcClock::Now());
    EXPECT_TRUE(IOSATTConversionManager::IsInFirstDay());
}

TEST_F(BramblecastInitializerTest, ALaterStartKeepsTheFirstInstallDate) {
    // This date lies 48 hours before the clock set below, so the first day is over. Finding the
    // same text after the boot shows that it was not written over.
    engine::PlayerPrefs::SetString(IOSATTConversionManager::kInstallDateKey,
                                   "2026-12-26T02:00:00Z");
    engine::UtcClock::Set(engine::UtcClock::Parse("2026-12-28T02:00:00Z").value());
    LoadBoot();
    EXPECT_EQ(engine::PlayerPrefs::GetString(IOSATTConversionManager::kInstallDateKey),
              "2026-12-26T02:00:00Z");
    EXPECT_FALSE(IOSATTConversionManager::IsInFirstDay());
}

TEST_F(BramblecastInitializerTest, ABootSceneWithoutARootStillLoadsTheMainScene) {
    // The search for a root names what it looked at.
    engine::testing::ExpectError searched("Bramblecast -> Lonely");
    engine::testing::ExpectError none("Bramblecast -> null");
    engine::testing::ExpectError expected("the boot scene has no Bramblecast root");
    world.MakeWith<BramblecastInitializer>("Lonely");
    // With no root, Awake asks for main itself, so a single frame is enough and no fetch is
    // involved.
    world.StepFrame();
    EXPECT_EQ(mainBuilds, 1);
}

}  // namespace
