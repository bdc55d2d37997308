/*
 * Runs the production consent manager against a scripted mediation service and checks what reaches
 * the stored key, the attribution recorder and the analytics recorder. A test builds a FreshRun,
 * scripts the service's answers, triggers a call or the root's initialized event, and steps frames
 * so that the service's callbacks can arrive. Service calls are counted from the records the
 * service keeps, so a test can also prove that a call was not made.
 */
#include "services/boot/gdpr_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "sdk/mediation/mediation.h"
#include "sdk/records/service_records.h"
#include "services/boot/bramblecast.h"
#include "services/testing/recording_analytic_manager.h"
#include "services/testing/recording_app_tracking.h"

namespace {

using services::testing::RecordingAnalyticManager;
using services::testing::RecordingAppTracking;

constexpr const char* kKey = "BC_GDPR_CONSENT";

// A fresh process: a root with recording attribution and analytics, and the production consent
// manager over the mediation stand-in, its status changes reaching the root as in Initialize.
struct FreshRun {
    // The raw pointers are taken before the recorders are moved into Bramblecast, which owns them
    // from then on. Both recorders are in place before the root is made.
    FreshRun() {
        auto tracking = std::make_unique<RecordingAppTracking>();
        tracking_ = tracking.get();
        Bramblecast::SetAppTrackingManager(std::move(tracking));
        auto analytics = std::make_unique<RecordingAnalyticManager>();
        analytics_ = analytics.get();
        Bramblecast::SetAnalyticManager(std::move(analytics));
        root = world.MakeWith<Bramblecast>("Root");
        Bramblecast::GDPRManager().OnConsentStatusChanged().Add(
            root, &Bramblecast::GDPRManager_OnConsentStatusChangedEvent);
    }
    static int Count(const char* call) {
        return int(sdk::ServiceRecords::Calls("mediation", call).size());
    }
    RecordingAppTracking& tracking() { return *tracking_; }
    RecordingAnalyticManager& analytics() { return *analytics_; }

    engine::testing::TestWorld world;
    Bramblecast* root = nullptr;

private:
    RecordingAppTracking* tracking_ = nullptr;
    RecordingAnalyticManager* analytics_ = nullptr;
};

// Each row gives a stored value and the service's script, then the key, attribution events and
// analytics consent expected after the start. An attribution event is expected only when the
// answer differs from the stored one. With nothing stored, which reads as 1, an answer of false
// gives key 0 and one false event, while an answer of true gives key 1 and no event.
TEST(ConsentTest, TheServicesStartRecordsTheDecisionWithOrWithoutADialog) {
    struct Case {
        const char* name;
        std::optional<int> stored;  // empty: nothing stored (a first run)
        bool shouldShow;
        bool canCollect;  // the service's answer before any decision
        const char* choice;
        int expectedKey;
        std::vector<bool> expectedEvents;
        bool expectedCollection;
    };
    // In the two dialog rows canCollect is the opposite of the choice, so a result taken from the
    // answer before the dialog would fail. The last row goes from a stored 0 to an allowed answer,
    // the one case that sends a true event.
    const Case cases[] = {
        {"first start, no dialog, allowed", std::nullopt, false, true, "", 1, {}, true},
        {"first start, no dialog, not allowed", std::nullopt, false, false, "", 0, {false}, false},
        {"the player declines", std::nullopt, true, true, "deny", 0, {false}, false},
        {"the player allows", std::nullopt, true, false, "allow", 1, {}, true},
        {"later start, no dialog, not allowed", 0, false, false, "", 0, {}, false},
        {"later start, no dialog, allowed again", 0, false, true, "", 1, {true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop so that each row gets its own root and recorders.
        FreshRun run;
        // Must be stored before the initialized event, which starts the comparison with the
        // service's answer.
        if (c.stored) engine::PlayerPrefs::SetInt(kKey, *c.stored);
        auto& script = sdk::Mediation::Settings().consent;
        script.shouldShow = c.shouldShow;
        script.canCollect = c.canCollect;
        script.choice = c.choice;

        run.root->AdManager_OnSdkInitializedEvent("int-1");
        // The dialog rows need frames for the load, the show and the choice to follow one another.
        run.world.StepFrames(6);

        // The default of -1 tells a key that was never written from a stored 0 or 1, so the rows
        // that expect 1 also prove that the value was written.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(kKey, -1), c.expectedKey);
        EXPECT_EQ(run.tracking().ucs, c.expectedEvents);
        EXPECT_EQ(run.analytics().consent, std::optional<bool>(c.expectedCollection));
        EXPECT_EQ(FreshRun::Count("ShowConsentDialog"), c.shouldShow ? 1 : 0);
    }
}

// Follows one early show request through the flag: the request loads but does not show, and the
// loaded callback then shows the dialog and clears the flag. The final counts of one load and one
// show prove that the callback did not start a second round.
TEST(ConsentTest, AShowBeforeTheLoadLoadsTheDialogAndShowsItOnce) {
    FreshRun run;
    // The cast reaches showConsentImmediately, which the interface lacks. A reference cast throws
    // if the root holds another class.
    auto& gdpr = dynamic_cast<GDPRManager&>(Bramblecast::GDPRManager());
    int loaded = 0, shown = 0;
    gdpr.OnConsentDialogLoaded().Add([&] { ++loaded; });
    gdpr.OnConsentDialogShown().Add([&] { ++shown; });
    ASSERT_FALSE(gdpr.IsConsentDialogReady());
    gdpr.ShowConsentDialog();
    // Checked before any frame is stepped, while the request is still waiting for the load.
    EXPECT_TRUE(gdpr.showConsentImmediately());
    EXPECT_EQ(FreshRun::Count("LoadConsentDialog"), 1);
    EXPECT_EQ(FreshRun::Count("ShowConsentDialog"), 0);
    run.world.StepFrames(5);
    EXPECT_FALSE(gdpr.showConsentImmediately());
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(FreshRun::Count("ShowConsentDialog"), 1);
    EXPECT_EQ(FreshRun::Count("LoadConsentDialog"), 1);
}

// A failed load passes its reason to listeners and changes nothing else: no retry, no show, no
// consent sent to analytics.
TEST(ConsentTest, AFailedLoadIsOnlyRelayed) {
    FreshRun run;
    sdk::Mediation::Settings().consent.load = "fail";
    // A stored 0 differs both from the 1 that an absent key reads as and from the -1 default used
    // below, so a stray write of 1 or a removed key would show.
    engine::PlayerPrefs::SetInt(kKey, 0);
    std::vector<std::string> reasons;
    Bramblecast::GDPRManager().OnConsentDialogFailed().Add(
        [&](const std::string& reason) { reasons.push_back(reason); });
    Bramblecast::GDPRManager().ShowConsentDialog();
    run.world.StepFrames(5);
    EXPECT_EQ(reasons, std::vector<std::string>{"Consent dialog unavailable"});
    EXPECT_EQ(FreshRun::Count("LoadConsentDialog"), 1);
    EXPECT_EQ(FreshRun::Count("ShowConsentDialog"), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(kKey, -1), 0);
    EXPECT_EQ(run.analytics().consent, std::nullopt);
}

// The first call finds nothing stored, which reads as 1, so false is a change: it is sent and
// stored as 0. The second call finds 0 already there and sends nothing, although the service
// reported a status change both times.
TEST(ConsentTest, TwoChangesWithTheSameAnswerSendOneConsentEvent) {
    FreshRun run;
    run.root->GDPRManager_OnConsentStatusChangedEvent(Consent::Status::Unknown,
                                                      Consent::Status::Denied, false);
    run.root->GDPRManager_OnConsentStatusChangedEvent(Consent::Status::Denied,
                                                      Consent::Status::Denied, false);
    EXPECT_EQ(run.tracking().ucs, std::vector<bool>{false});
    EXPECT_EQ(run.analytics().consent, std::optional<bool>(false));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(kKey, -1), 0);
}

// The key is read right after each call and before any frame is stepped, which proves that the
// manager wrote it itself and did not wait for the service's callback. The service's own status is
// read only after frames have passed.
TEST(ConsentTest, GrantAndRevokeStoreFirstAndReachTheServicesPartnerInterface) {
    FreshRun run;
    auto& gdpr = Bramblecast::GDPRManager();
    gdpr.RevokeConsent();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(kKey, -1), 0);
    run.world.StepFrames(2);
    EXPECT_EQ(gdpr.GetCurrentConsentStatus(), Consent::Status::Denied);
    EXPECT_FALSE(gdpr.CanCollectPersonalInfo());
    gdpr.GrantConsent();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(kKey, -1), 1);
    run.world.StepFrames(2);
    EXPECT_EQ(gdpr.GetCurrentConsentStatus(), Consent::Status::Consented);
    EXPECT_TRUE(gdpr.CanCollectPersonalInfo());
    EXPECT_EQ(FreshRun::Count("RevokeConsent"), 1);
    EXPECT_EQ(FreshRun::Count("GrantConsent"), 1);
    // The stored value was already the answer each time: no consent event from the root.
    EXPECT_EQ(run.tracking().ucs, std::vector<bool>{});
}

// Follows the npa value through four requests around one decision. It starts as "1" from the
// network configuration, and the allowing choice makes the manager set "0", which only later
// requests carry.
TEST(ConsentTest, AdMobIsNonPersonalisedUntilTheDecisionAndFollowsItForLaterLoads) {
    FreshRun run;
    sdk::MediationSdkConfiguration start;
    start.adUnitId = "int-1";
    start.mediatedNetworks.push_back({"AdMob", "", {{"npa", "1"}}, {}});
    sdk::Mediation::InitializeSdk(start);
    sdk::Mediation::Settings().consent.shouldShow = true;
    sdk::Mediation::Settings().consent.choice = "allow";
    sdk::Mediation::RequestInterstitialAd("int-1", "", "");
    run.world.StepFrames(2);
    run.root->AdManager_OnSdkInitializedEvent("int-1");
    // Requested straight after the initialized event with no frame between, so the player's choice
    // has not arrived and the request still carries "1".
    sdk::Mediation::RequestRewardedVideo("rv-1", "", "", 0, 0, "");
    // Lets the dialog load, show and return the choice before the next two requests.
    run.world.StepFrames(6);
    sdk::Mediation::RequestInterstitialAd("int-1", "", "");
    sdk::Mediation::RequestBanner("banner-1", sdk::BannerPosition::BottomCenter,
                                  sdk::BannerSize::Width320Height50, "", "");

    std::vector<std::string> npa;
    for (const auto& line : sdk::ServiceRecords::Lines("mediation")) {
        const std::string call = line["call"];
        // True only when the call name starts with "Request", so that load, show and consent calls
        // are left out of the list.
        if (call.rfind("Request", 0) == 0)
            npa.push_back(call + " " + std::string(line["args"]["npa"]));
    }
    EXPECT_EQ(npa, (std::vector<std::string>{"RequestInterstitialAd 1", "RequestRewardedVideo 1",
                                             "RequestInterstitialAd 0", "RequestBanner 0"}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(kKey, -1), 1);
}

}  // namespace
