// The development twins of the spine services: crash reports, consent, rating, sign-in,
// notifications and the social platform.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "sdk/records/service_records.h"
#include "services/boot/bramblecast.h"
#include "services/boot/firebase_auth_manager.h"
#include "services/boot/notification_manager.h"
#include "services/devtwins/crash_report_manager.h"
#include "services/devtwins/firebase_auth_manager.h"
#include "services/devtwins/gdpr_manager.h"
#include "services/devtwins/notification_manager.h"
#include "services/devtwins/rating_system.h"
#include "services/devtwins/social_platform_manager.h"
#include "services/testing/recording_analytic_manager.h"
#include "services/testing/recording_app_tracking.h"

namespace {

using services::testing::RecordingAnalyticManager;
using services::testing::RecordingAppTracking;

// True when the SDK has recorded no line under this service name. The tests use it to show that a
// twin did its work without reaching the SDK's client.
bool NoRecords(const char* service) {
    return sdk::ServiceRecords::Lines(service).empty();
}

TEST(DevelopmentCrashReportManagerTest, StartsEnabledAndKeepsItsOwnSwitch) {
    engine::testing::TestWorld world;
    Development::CrashReportManager crashes;
    // Read before Initialize, so this checks the switch's default and not something initialising
    // sets.
    EXPECT_TRUE(crashes.IsCrashReportCollectionEnabled());
    crashes.Initialize();
    // These four calls have no result to check; they are made so that the empty record at the end
    // means something.
    crashes.Log("message");
    crashes.LogException("exception");
    crashes.SetCustomKey("level", "Ba");
    crashes.SetUserId("me");
    crashes.SetCrashReportCollectionEnabled(false);
    EXPECT_FALSE(crashes.IsCrashReportCollectionEnabled());
    EXPECT_TRUE(NoRecords("crash-reports"));
}

// Runs the root's own start handler against the consent twin and checks both ends: what is stored
// and passed on to tracking and analytics, and that no dialog event is ever raised.
TEST(DevelopmentGDPRManagerTest, TheRootsStartHandlerFindsNoDialogAndCollectionAllowed) {
    engine::testing::TestWorld world;
    auto tracking = std::make_unique<RecordingAppTracking>();
    // The reference is taken before the move below, because the unique_ptr is empty afterwards;
    // the same goes for the analytics recorder.
    RecordingAppTracking& tracked = *tracking;
    Bramblecast::SetAppTrackingManager(std::move(tracking));
    auto analytics = std::make_unique<RecordingAnalyticManager>();
    RecordingAnalyticManager& hub = *analytics;
    Bramblecast::SetAnalyticManager(std::move(analytics));
    Bramblecast::SetGDPRManager(std::make_unique<Development::GDPRManager>());
    Bramblecast* root = world.MakeWith<Bramblecast>("Root");
    // One counter serves all three events, so a single zero at the end covers loaded, shown and
    // status changed.
    int dialogEvents = 0;
    IGDPRManager& gdpr = Bramblecast::GDPRManager();
    gdpr.OnConsentDialogLoaded().Add([&] { ++dialogEvents; });
    gdpr.OnConsentDialogShown().Add([&] { ++dialogEvents; });
    gdpr.OnConsentStatusChanged().Add(
        [&](Consent::Status, Consent::Status, bool) { ++dialogEvents; });
    // A refusal stored by an earlier run, so that the handler's answer shows.
    Development::GDPRManager::set_BC_GDPR_CONSENT(false);

    // The handler is called directly, with no mediation start behind it; the frames that follow
    // give work it may defer time to run before the checks.
    root->AdManager_OnSdkInitializedEvent("unit");
    world.StepFrames(5);

    // The default of -1 differs from both a refusal and a consent, so a missing key cannot pass
    // for the expected 1.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("BC_GDPR_CONSENT", -1), 1);
    EXPECT_TRUE(Development::GDPRManager::BC_GDPR_CONSENT());
    // Comparing the whole vector checks the count as well as the value: tracking must be told
    // exactly once, and told true.
    EXPECT_EQ(tracked.ucs, std::vector<bool>{true});
    // An optional that was never set compares unequal to true, so this also fails when analytics
    // is not told at all.
    EXPECT_EQ(hub.consent, std::optional<bool>(true));
    // Asking the twin for its dialog does nothing either.
    gdpr.LoadConsentDialog();
    gdpr.ShowConsentDialog();
    gdpr.GrantConsent();
    // Revoking comes last on purpose: the status is still expected to be Consented below, which
    // shows that the twin ignores the call.
    gdpr.RevokeConsent();
    world.StepFrames(5);
    EXPECT_EQ(dialogEvents, 0);
    EXPECT_EQ(gdpr.IsGdprApplicable(), std::optional<bool>(true));
    EXPECT_TRUE(gdpr.IsConsentDialogReady());
    EXPECT_EQ(gdpr.GetCurrentConsentStatus(), Consent::Status::Consented);
    EXPECT_TRUE(NoRecords("mediation"));
}

TEST(DevelopmentRatingSystemTest, RateAndTheRatePageOpenTheStorePageOfThisApplication) {
    engine::testing::TestWorld world;
    std::vector<std::string> opened;
    // Listens before either call is made, so the list holds each opened address in order.
    engine::Application::URLOpened.Add([&](const std::string& url) { opened.push_back(url); });
    // A default configuration is enough, since neither call reads it.
    Development::RatingSystem rating{RatingSystemConfig{}};
    rating.Rate();
    rating.OpenRatePage();
    world.StepFrames(5);
    // The address is spelled out here instead of taken from RatePageURL, so the test checks its
    // format and does not compare the function with itself.
    const std::string page = "store://details?id=" + engine::Application::identifier();
    // Two equal entries, one for each call; a call that opened nothing or opened twice would
    // change the length.
    EXPECT_EQ(opened, (std::vector<std::string>{page, page}));
    EXPECT_TRUE(NoRecords("store")) << "no review flow, and the store's client is not asked";
}

TEST(DevelopmentStubTwinsTest, SignInAndNotificationsKeepStateOfTheirOwn) {
    engine::testing::TestWorld world;
    Development::FirebaseAuthManager auth;
    auth.Initialize();
    EXPECT_TRUE(auth.IsInited());
    EXPECT_FALSE(auth.User());
    // The unqualified name is the production class, and the temporary shows that initialising the
    // twin did not touch that class's flag.
    EXPECT_FALSE(FirebaseAuthManager().IsInited()) << "the production stub's flag is its own";

    Development::NotificationManager notifications;
    int early = 0, late = 0;
    // Added before initialisation, so the handler is only kept; it runs once Initialize is called.
    notifications.AddInitialized([&] { ++early; }, nullptr);
    EXPECT_EQ(early, 0);
    notifications.Initialize();
    // Added after initialisation, so it runs at once, while the early handler must not run a
    // second time.
    notifications.AddInitialized([&] { ++late; }, nullptr);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
    // A fresh twin reads as initialised because the state belongs to the class and not to the
    // instance; a fresh production manager still does not.
    EXPECT_TRUE(Development::NotificationManager().IsInitialized());
    EXPECT_FALSE(NotificationManager().IsInitialized());
}

TEST(DevelopmentSocialPlatformManagerTest, SignsInAtOnceAndReportsAsSentOnlyWhenSignedIn) {
    engine::testing::TestWorld world;
    Development::SocialPlatformManager social;
    std::vector<bool> authenticated;
    int scores = 0;
    social.SubscribeAuthenticateCallback([&](bool ok) { authenticated.push_back(ok); });
    social.SubscribeReportScoreCalback([&](long, const std::string&, bool sent) {
        EXPECT_TRUE(sent);
        ++scores;
    });
    // No login mark is stored in this world, so Initialize has nothing to renew and leaves the
    // user signed out.
    social.Initialize(false);
    EXPECT_FALSE(social.IsAuthenticated()) << "a fresh install does not sign in";
    social.ReportScore(10, "board");
    // The report is lost, not held back: after the sign-in below the count goes to 1 for the
    // second report alone, not to 2.
    EXPECT_EQ(scores, 0);

    // With no platform screen to show, asking for the leaderboards while signed out is simply a
    // way to sign in.
    social.ShowLeaderboards();
    EXPECT_TRUE(social.IsAuthenticated());
    EXPECT_TRUE(social.IsLoggedin());
    EXPECT_EQ(authenticated, std::vector<bool>{true});
    social.ReportScore(10, "board");
    EXPECT_EQ(scores, 1);
    social.SignOut();
    EXPECT_TRUE(social.IsAuthenticated()) << "signing out does nothing here";
    EXPECT_TRUE(NoRecords("game-services"));
}

TEST(DevelopmentSocialPlatformManagerTest, AStoredMarkSignsInSilentlyAtInitialize) {
    engine::testing::TestWorld world;
    // The mark must be written before Initialize, which is the moment it is read.
    engine::PlayerPrefs::SetInt("SocialPlatformLoggedin", 1);
    Development::SocialPlatformManager social;
    social.Initialize(false);
    EXPECT_TRUE(social.IsAuthenticated());
    social.OnApplicationPause(true);
    // A pause must leave the mark at 1, or the next run would not sign in by itself.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SocialPlatformLoggedin", -1), 1);
}

}  // namespace
