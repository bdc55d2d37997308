/*
 * Drives the ad wrapper against a scripted mediation library in a world whose time moves only when
 * a test steps it. A test usually sets the script of a unit, calls Configure, asks for or shows an
 * ad, and steps frames so that the library's answers can arrive. It then compares three records:
 * the calls the library received, the analytics events sent, and the show outcomes heard by the
 * fixture. Scripts have to be in place before the request they shape, and answers come on a later
 * frame than their call, so the number of frames stepped is part of each test.
 */
#include "services/ads/mo_pub_ad_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/utc_clock.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "sdk/mediation/mediation.h"
#include "sdk/records/service_records.h"
#include "services/ads/additional_network_config.h"
#include "services/ads/advanced_bidding_ecpms.h"
#include "services/analytics/firebase_user_properties.h"
#include "services/attribution/conversion_values_manager.h"
#include "services/attribution/i_app_tracking_manager.h"
#include "services/attribution/ios_att_conversion_manager.h"
#include "services/boot/bramblecast.h"
#include "services/boot/routine_host.h"
#include "services/store/rating_system_config.h"
#include "services/testing/recording_services.h"

namespace {

using engine::testing::TestWorld;
using Production::MoPubAdManager;
using sdk::Mediation;
using sdk::ServiceRecords;
using Names = std::vector<std::string>;

// The attribution events the wrapper sends, as made.
class RecordingAppTracking final : public IAppTrackingManager {
public:
    void Initialize(const AppTrackingManagerConfig&) override {}
    void TrackUCS(bool) override {}
    void TrackEvent(const std::string&, const AppTrackingParameters&, bool) override {}
    // The event is copied, so the tests can read it after the wrapper's own object is gone.
    // `events` and `traced` grow together: traced[i] is the flag of events[i].
    void TrackEvent(AppTrackingEvent& e, bool tracing) override {
        events.push_back(e);
        traced.push_back(tracing);
    }
    std::string GetInterstitialEventId() override { return "int-token"; }
    std::string GetRewardedEventId() override { return "rew-token"; }
    std::string GetInterstitialOpportunityEventId() override { return ""; }
    std::string GetRewardedOpportunityEventId() override { return ""; }
    std::vector<AppTrackingEvent> events;
    std::vector<bool> traced;
};

// Members are destroyed in reverse order, so the wrapper goes while the analytics recorder, its
// runner and the world still exist. The lifetime test at the end covers the opposite order with
// objects of its own.
class MoPubAdManagerTest : public ::testing::Test {
protected:
    MoPubAdManagerTest() {
        auto tracking = std::make_unique<RecordingAppTracking>();
        // The raw pointer is taken before ownership moves to Bramblecast. It lets tests read the
        // recorded events and must not be deleted here.
        tracking_ = tracking.get();
        Bramblecast::SetAppTrackingManager(std::move(tracking));
        // Both formats write into one list, so a test can check the order of outcomes across
        // formats. A closed interstitial reads "INT int-1 CLOSE"; a rewarded line also carries the
        // place the show came from.
        ads.OnInterstitialShowEvent().Add([this](const std::string& unit, AdResult result) {
            outcomes.push_back("INT " + unit + " " + ToString(result));
        });
        ads.OnRewardedVideoShowEvent().Add(
            [this](const std::string& unit, const std::string& from, AdResult result) {
                outcomes.push_back("REW " + unit + " " + from + " " + ToString(result));
            });
    }

    // The ad manager's order at a configuration application, then the frame of the start-up.
    void Configure(std::vector<int> intervals = {0}, bool consent = true) {
        // Both formats get the same intervals. The default {0} means no wait between requests, so
        // tests that are not about timing can ask again at once.
        ads.SetInterstitialParameters(intervals);
        ads.SetRewardedVideoParameters(intervals);
        ads.SetStatus(true);
        ads.Restart();
        ads.Initialize(runner, "int-1", consent);
        ads.SetupInterstitial({"int-1"});
        ads.SetupRewardedVideo({"rv-1"});
        ads.SetupBanner({"banner-1"});
        ads.SetupRichMedia({});
        // The library answers the start on a later frame. This step lets that answer in and moves
        // the clock to 0.25 s, which is why a request made right after Configure is recorded at
        // that time.
        w.StepFrame();
    }

    // Event names the analytics hub received, those of ads only.
    Names AdEvents() {
        Names out;
        for (const std::string& n : services.analytics().Names())
            if (n.rfind("AD_", 0) == 0) out.push_back(n);
        return out;
    }
    const AnalyticParameters& LastParameters(const std::string& name) {
        const auto* sent = services.analytics().Last(name);
        // A missing event fails the test but does not end it. The static empty set gives the
        // caller a valid reference to go on with.
        EXPECT_TRUE(sent && sent->parameters) << name;
        static const AnalyticParameters none;
        return sent && sent->parameters ? *sent->parameters : none;
    }
    std::vector<double> CallTimes(const char* call) {
        std::vector<double> out;
        for (auto& line : ServiceRecords::Calls("mediation", call))
            out.push_back(line["realtime"].get<double>());
        return out;
    }

    // Each frame lasts 0.25 s, so four frames make a second. Time checks below allow 0.26 s
    // because an event can land up to one frame after the moment it is due.
    TestWorld w{0.25};
    services::testing::RecordingServices services;
    RecordingAppTracking* tracking_ = nullptr;
    RoutineHost* runner = w.MakeWith<RoutineHost>("MopubRoutineRunner");
    MoPubAdManager ads;
    Names outcomes;
};

// ------------------------------------------------------------------------------ Start-up

TEST_F(MoPubAdManagerTest, TwoConfigurationsBeforeTheServiceIsUpStartItOnce) {
    // Four frames of delay keep the service starting while the second Initialize call arrives,
    // which is the case under test.
    Mediation::Settings().initialize = sdk::Delay::Frames(4);
    ads.Initialize(runner, "int-1", true);
    ads.Initialize(runner, "rv-1", true);
    w.StepFrames(10);
    EXPECT_TRUE(ads.IsSdkInitialized());
    auto calls = ServiceRecords::Calls("mediation", "InitializeSdk");
    ASSERT_EQ(calls.size(), 1u);
    // The first caller's unit id wins: the second call logs its message and makes no InitializeSdk
    // call. StartAudienceNetwork is outside that guard and runs on both calls, hence the count of
    // 2 below.
    EXPECT_EQ(calls[0]["args"]["adUnitId"], "int-1");
    EXPECT_EQ(calls[0]["args"]["logLevel"], "None");
    EXPECT_EQ(calls[0]["args"]["allowLegitimateInterest"], true);
    EXPECT_EQ(w.log().Count("Mopub already initialized"), 1);
    EXPECT_EQ(ServiceRecords::Calls("mediation", "StartAudienceNetwork").size(), 2u);
    // Every library callback has the wrapper's handler, once.
    auto& e = Mediation::Events();
    EXPECT_TRUE(ads.eventsSubscribed);
    EXPECT_EQ(e.OnAdClickedEvent.Count(), 1);
    EXPECT_EQ(e.OnImpressionTrackedEvent.Count(), 1);
    EXPECT_EQ(e.OnAdapterResponseTimeEvent.Count(), 1);
    EXPECT_EQ(e.OnRewardedVideoLeavingApplicationEvent.Count(), 1);
}

TEST_F(MoPubAdManagerTest, TheInitialisedCallbackIsRelayed) {
    Names heard;
    ads.OnMoPubSdkInitializedEvent.Add([&](const std::string& id) { heard.push_back(id); });
    ads.Initialize(runner, "int-1", true);
    // Nothing may be heard inside the Initialize call itself, since the answer belongs to the next
    // frame. Once it has come, the flag for a start in progress is down again.
    EXPECT_TRUE(heard.empty());
    w.StepFrame();
    EXPECT_EQ(heard, Names{"int-1"});
    EXPECT_FALSE(ads._isInitCalled);
}

TEST_F(MoPubAdManagerTest, ConsentSetsTheNonPersonalisedAdsSetting) {
    for (bool consent : {false, true}) {
        SCOPED_TRACE(consent);
        // Each pass has its own world and wrapper. The count of one InitializeSdk call in the
        // second pass holds only because the first pass's call is no longer in the records.
        TestWorld world;
        MoPubAdManager fresh;
        fresh.Initialize(world.MakeWith<RoutineHost>("runner"), "int-1", consent);
        auto calls = ServiceRecords::Calls("mediation", "InitializeSdk");
        ASSERT_EQ(calls.size(), 1u);
        auto networks = calls[0]["args"]["mediatedNetworks"];
        // No Pangle id authored: AdMob only.
        ASSERT_EQ(networks.size(), 1u);
        EXPECT_EQ(networks[0]["name"], "AdMob");
        // The setting is the reverse of consent: "0" when the player agreed, "1" when not.
        EXPECT_EQ(networks[0]["mediationSettings"]["npa"], consent ? "0" : "1");
    }
}

TEST_F(MoPubAdManagerTest, TheRootsNetworkSettingsAddPangleAndStartIronSource) {
    // The root and its settings have to exist before Initialize, which reads the network ids while
    // it builds the call. AdMob keeps index 0 and Pangle follows at index 1.
    auto* root = w.MakeWith<Bramblecast>("Bramblecast");
    root->AdditionalNetworkConfigAsset().PangleAppIdAndroid = "pangle-7";
    root->AdditionalNetworkConfigAsset().IronSourceAppKeyAndroid = "iron-3";
    root->RatingSystemConfigAsset().appleAppID = "id123";
    ads.Initialize(runner, "int-1", true);
    auto networks =
        ServiceRecords::Calls("mediation", "InitializeSdk")[0]["args"]["mediatedNetworks"];
    ASSERT_EQ(networks.size(), 2u);
    EXPECT_EQ(networks[1]["adapterConfigurationClassName"],
              "com.mopub.mobileads.PangleAdapterConfiguration");
    EXPECT_EQ(networks[1]["networkConfiguration"]["app_id"], "pangle-7");
    auto iron = ServiceRecords::Calls("mediation", "StartIronSource");
    ASSERT_EQ(iron.size(), 1u);
    // The records replace the key with a fixed marker, so the test can show that a key was passed
    // but not which one.
    EXPECT_EQ(iron[0]["args"]["appKey"], ServiceRecords::kRedacted);
    EXPECT_EQ(iron[0]["args"]["adUnits"], (Names{"INTERSTITIAL", "REWARDED_VIDEO"}));
    EXPECT_EQ(ServiceRecords::Calls("mediation", "ReportApplicationOpen")[0]["args"]["iTunesAppId"],
              "id123");
    EXPECT_EQ(
        ServiceRecords::Calls("mediation", "EnableLocationSupport")[0]["args"]["shouldUseLocation"],
        false);
}

TEST_F(MoPubAdManagerTest, AnEmptyUnitIdStartsNothingAndLeavesTheStartFree) {
    ads.Initialize(runner, "", true);
    EXPECT_TRUE(w.log().Contains("AnyAdUnitId is null"));
    // The empty id is turned away before the start flag is set and before the library events are
    // subscribed. If either had been done, the valid call further down could be taken for a repeat
    // and the service would not come up.
    EXPECT_FALSE(ads._isInitCalled);
    EXPECT_FALSE(ads.eventsSubscribed);
    w.StepFrames(3);
    ads.Initialize(runner, "int-1", true);
    w.StepFrames(3);
    EXPECT_TRUE(ads.IsSdkInitialized());
    EXPECT_EQ(ServiceRecords::Calls("mediation", "InitializeSdk").size(), 1u);
}

TEST_F(MoPubAdManagerTest, TheSwitchLeavesTheLibrarysStateReadable) {
    Configure();
    // The switch gates requests, not the question whether the service is up. Both formats are
    // asked here to show that neither reaches the library.
    ads.SetStatus(false);
    EXPECT_TRUE(ads.IsSdkInitialized());
    ads.RequestInterstitialAd("int-1");
    ads.RequestRewardedVideo("rv-1");
    w.StepFrames(3);
    EXPECT_TRUE(ServiceRecords::Calls("mediation", "RequestInterstitialAd").empty());
    EXPECT_TRUE(ServiceRecords::Calls("mediation", "RequestRewardedVideo").empty());
}

// ------------------------------------------------------------------------------ Requests

TEST_F(MoPubAdManagerTest, AttemptsWaitTheIntervalsFromThePreviousRequestOfTheFormat) {
    Mediation::Settings().defaultUnit.load = "noFill";
    // Trace: the first request goes at 0.25 s because none came before it. The next follow after
    // 16, 36, 61, 61 and 61 s, so the sixth falls 235 s after the first and fits in the 300 s
    // stepped below. The 6 is not seen as a gap, since the first attempt uses it up.
    Configure({6, 16, 36, 61});
    ads.RequestInterstitialAd("int-1");
    w.StepSeconds(300);
    const std::vector<double> at = CallTimes("RequestInterstitialAd");
    ASSERT_GE(at.size(), 6u);
    // The first at once; attempt k waits intervals[min(k, 3)] after the one before.
    const double gaps[] = {16, 36, 61, 61, 61};
    EXPECT_NEAR(at[0], 0.25, 1e-6);
    // Gaps are counted from the start of the previous request, not from its failure. Otherwise the
    // load time would be added to each gap and push it past the tolerance.
    for (size_t k = 1; k < 6; ++k) EXPECT_NEAR(at[k] - at[k - 1], gaps[k - 1], 0.26) << k;
    // A unit waiting for its next attempt still counts as REQUESTING, so another request for it in
    // the meantime starts nothing new.
    EXPECT_EQ(ads.interstitialAdUnitRequestMapping.at("int-1").requestStatus,
              AdRequestStatus::REQUESTING);
}

TEST_F(MoPubAdManagerTest, TheLastRequestStartIsSharedByTheUnitsOfAFormat) {
    // int-2 never fills, so it would try again 16 s after its first request. The test ends before
    // that, and exactly two interstitial requests are expected.
    Mediation::Settings().units["int-2"].load = "noFill";
    Configure({6, 16});
    ads.SetupInterstitial({"int-2"});
    ads.RequestInterstitialAd("int-1");  // fills
    w.StepSeconds(1);
    ads.RequestInterstitialAd("int-2");  // waits for the 6 s after int-1's request
    // int-1 is requested at 0.25 s and int-2 is asked for at 1.25 s. The 6 s run from the first of
    // these, so int-2 goes out at about 6.25 s, 5 s after it was asked for.
    w.StepSeconds(10);
    auto lines = ServiceRecords::Calls("mediation", "RequestInterstitialAd");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["args"]["adUnitId"], "int-2");
    EXPECT_NEAR(lines[1]["realtime"].get<double>() - lines[0]["realtime"].get<double>(), 6.0, 0.26);
    // Rewarded requests have their own clock.
    ads.RequestRewardedVideo("rv-1");
    // One frame is enough for the rewarded request. Had it shared the interstitial clock, int-2's
    // request a few seconds earlier would have held it back.
    w.StepFrame();
    EXPECT_EQ(ServiceRecords::Calls("mediation", "RequestRewardedVideo").size(), 1u);
}

TEST_F(MoPubAdManagerTest, IntervalsOfZeroRetryAsSoonAsTheResultArrives) {
    Mediation::Settings().defaultUnit.load = "error";
    // The empty list must behave just like {0}, because the setter replaces it with a single zero.
    for (std::vector<int> intervals : {std::vector<int>{0}, std::vector<int>{}}) {
        TestWorld world(0.25);
        MoPubAdManager fresh;
        fresh.SetStatus(true);
        fresh.SetRewardedVideoParameters(intervals);
        fresh.Initialize(world.MakeWith<RoutineHost>("runner"), "rv-1", true);
        fresh.SetupRewardedVideo({"rv-1"});
        Mediation::Settings().defaultUnit.load = "error";
        // With the answer one frame after the request and no wait after it, every frame can carry
        // a new request. Ten frames therefore give at least nine, allowing one frame for the
        // start.
        Mediation::Settings().defaultUnit.loadDelay = sdk::Delay::Frames(1);
        fresh.RequestRewardedVideo("rv-1");
        world.StepFrames(10);
        // An answer a frame after each request, the next request in that same frame.
        EXPECT_GE(ServiceRecords::Calls("mediation", "RequestRewardedVideo").size(), 9u);
    }
}

TEST_F(MoPubAdManagerTest, WithoutANetworkTheRoutineChecksEverySecondAndKeepsItsIndex) {
    Mediation::Settings().defaultUnit.load = "noFill";
    Configure({6, 16});
    // The network goes down only after Configure, so the start-up is not affected. Ten seconds
    // without it produce no library call at all.
    Mediation::Settings().networkReachable = false;
    ads.RequestInterstitialAd("int-1");
    w.StepSeconds(10);
    EXPECT_TRUE(ServiceRecords::Calls("mediation", "RequestInterstitialAd").empty());
    Mediation::Settings().networkReachable = true;
    // The routine looks once a second, so 1.1 s takes in at least one check after the network is
    // back.
    w.StepSeconds(1.1);
    auto at = CallTimes("RequestInterstitialAd");
    ASSERT_EQ(at.size(), 1u);
    // The second attempt waits 16 s, the second interval, counted from the first request that
    // really went out. The time spent without a network does not shorten it; the extra half second
    // leaves room for frame rounding.
    w.StepSeconds(16.5);
    at = CallTimes("RequestInterstitialAd");
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[1] - at[0], 16.0, 0.26);
}

TEST_F(MoPubAdManagerTest, FailureTextsNameANoFillInAnyCase) {
    // The no-fill phrase may stand anywhere in the text and in any case, so words before or after
    // it do not matter. Any other text, an empty one included, counts as an error.
    const struct {
        const char* text;
        const char* event;
    } cases[] = {
        {"No ads found", "AD_INT_REQ_NO_FILL_Mopub"},
        {"NO ADS FOUND for this user", "AD_INT_REQ_NO_FILL_Mopub"},
        {"There are No Ads For Ad Unit int-1", "AD_INT_REQ_NO_FILL_Mopub"},
        {"Network timeout", "AD_INT_REQ_ERROR_Mopub"},
        {"", "AD_INT_REQ_ERROR_Mopub"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Earlier cases leave their events behind, so the list is emptied to let the check below
        // expect a single name.
        services.analytics().Clear();
        Mediation::Settings().units["int-1"].load = "error";
        Mediation::Settings().units["int-1"].errorText = c.text;
        ads.SetStatus(true);
        // With 100 s between attempts no retry can fall into the two frames stepped, so a failure
        // is reported exactly once per case.
        ads.SetInterstitialParameters({100});
        // The start time of the last request is shared by the format and remains from the case
        // before. Moving it far back keeps the 100 s interval from holding up this case's first
        // request.
        ads._lastInterstitialRequestStartTime = -999999;
        ads.Initialize(runner, "int-1", true);
        ads.SetupInterstitial({"int-1"});
        ads.RequestInterstitialAd("int-1");
        w.StepFrames(2);
        EXPECT_EQ(AdEvents(), Names{c.event});
        // The failed unit is still waiting for its retry. Restart ends that routine; otherwise the
        // request of the next case would be ignored as a repeat.
        ads.Restart();
    }
}

TEST_F(MoPubAdManagerTest, ARunningOrReadyRequestIsNotRepeated) {
    // Three frames of loading keep the first request open while the second call is made in the
    // same frame.
    Mediation::Settings().defaultUnit.loadDelay = sdk::Delay::Frames(3);
    Configure();
    ads.RequestInterstitialAd("int-1");
    ads.RequestInterstitialAd("int-1");
    w.StepFrames(5);
    EXPECT_EQ(ServiceRecords::Calls("mediation", "RequestInterstitialAd").size(), 1u);
    ASSERT_TRUE(ads.IsInterstitialReady("int-1"));
    // This third call meets a unit that is already filled. It must not even start a routine, which
    // the next check reads from the handle.
    ads.RequestInterstitialAd("int-1");
    EXPECT_FALSE(ads.interstitialAdUnitRequestMapping.at("int-1").requestRoutine.IsRunning());
    w.StepFrames(5);
    EXPECT_EQ(ServiceRecords::Calls("mediation", "RequestInterstitialAd").size(), 1u);
    EXPECT_EQ(AdEvents(), Names{"AD_INT_REQ_FILLED_Mopub"});
}

TEST_F(MoPubAdManagerTest, AnExpiredRewardedUnitReloadsAnInterstitialDoesNot) {
    Mediation::Settings().defaultUnit.expireAfter = sdk::Delay::Seconds(2);
    Configure();
    ads.RequestInterstitialAd("int-1");
    ads.RequestRewardedVideo("rv-1");
    // 2.6 s takes in one expiry and no second one, because the reloaded video has two seconds of
    // its own. Hence exactly two rewarded requests, while the interstitial drops to NONE and waits
    // to be asked again.
    w.StepSeconds(2.6);
    EXPECT_FALSE(ads.IsInterstitialReady("int-1"));
    EXPECT_EQ(ads.interstitialAdUnitRequestMapping.at("int-1").requestStatus,
              AdRequestStatus::NONE);
    EXPECT_EQ(ServiceRecords::Calls("mediation", "RequestInterstitialAd").size(), 1u);
    EXPECT_EQ(ServiceRecords::Calls("mediation", "RequestRewardedVideo").size(), 2u);
}

TEST_F(MoPubAdManagerTest, BannersAreAskedForAt320By50) {
    Mediation::Settings().units["banner-1"].loadDelay = sdk::Delay::Frames(1);
    Configure();
    // The size passed by the caller is not used: 728 by 90 is asked for here and 320 by 50 reaches
    // the library. The position does pass through. The next call, for a unit in no table, makes no
    // library call.
    ads.RequestBanner("banner-1", AdPosition::TopCenter, MaxAdSize::Width728Height90);
    ads.RequestBanner("unknown", AdPosition::TopCenter, MaxAdSize::Width728Height90);
    auto lines = ServiceRecords::Calls("mediation", "RequestBanner");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["args"]["size"], "Width320Height50");
    EXPECT_EQ(lines[0]["args"]["position"], "TopCenter");
    w.StepFrame();
    EXPECT_TRUE(ads.IsBannerShown("banner-1"));
    ads.SetStatus(false);
    ads.HideBanner("banner-1");  // hiding needs no switch
    EXPECT_FALSE(ads.IsBannerShown("banner-1"));
    // Showing needs the switch that hiding did without, so with ads disabled the banner stays
    // hidden.
    ads.ShowBanner("banner-1");
    EXPECT_FALSE(ads.IsBannerShown("banner-1"));
    ads.DisableBanner();
    EXPECT_FALSE(ads.IsBannerEnabled());
    // Disabling also takes the loaded banner down in the library, once for the one banner that was
    // requested, besides emptying the table.
    EXPECT_EQ(ServiceRecords::Calls("mediation", "DestroyBanner").size(), 1u);
}

TEST_F(MoPubAdManagerTest, ADisabledInterstitialRequestsNothingUntilEnabled) {
    Configure();
    ads.DisableInterstitialAd();
    EXPECT_FALSE(ads.IsInterstitialEnabled());
    // Disabling empties the table, so the request finds no entry for int-1. Enabling puts a fresh
    // one in with status NONE, and the same call then works without a new SetupInterstitial.
    ads.RequestInterstitialAd("int-1");
    w.StepFrames(3);
    EXPECT_TRUE(ServiceRecords::Calls("mediation", "RequestInterstitialAd").empty());
    ads.EnableInterstitialAd({"int-1"});
    EXPECT_TRUE(ads.IsInterstitialEnabled());
    ads.RequestInterstitialAd("int-1");
    w.StepFrames(3);
    EXPECT_TRUE(ads.IsInterstitialReady("int-1"));
}

// -------------------------------------------------------------------- Shows and analytics

TEST_F(MoPubAdManagerTest, ARewardedShowEndsAsTheVideoDid) {
    // Each case edits a default script, which plays and grants the reward. Without the reward
    // callback, closing the video is all that is left to report; a video that cannot play ends as
    // ERROR.
    const struct {
        const char* name;
        void (*script)(sdk::MediationUnitScript&);
        const char* outcome;
    } cases[] = {
        {"reward", [](sdk::MediationUnitScript&) {}, "REWARD"},
        {"no reward callback", [](sdk::MediationUnitScript& s) { s.reward = false; }, "CLOSE"},
        {"failed to play", [](sdk::MediationUnitScript& s) { s.show = "failToPlay"; }, "ERROR"},
    };
    Configure();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        outcomes.clear();
        services.analytics().Clear();
        // A new script per case keeps one case's change out of the next, as the assignment below
        // replaces everything set for the unit.
        sdk::MediationUnitScript script;
        c.script(script);
        Mediation::Settings().units["rv-1"] = script;
        ads.RequestRewardedVideo("rv-1");
        w.StepFrames(2);
        ASSERT_TRUE(ads.HasRewardedVideo("rv-1"));
        EXPECT_TRUE(ads.ShowRewardedVideo("rv-1", "chest"));
        w.StepFrames(4);
        // One show gives one outcome. In the reward case the library sends both a reward and a
        // close callback, yet only REWARD is reported.
        EXPECT_EQ(outcomes, Names{std::string("REW rv-1 chest ") + c.outcome});
        const std::string event = std::string("AD_REW_SHOW_") + c.outcome + "_Mopub";
        EXPECT_EQ(LastParameters(event).Find("from")->ToString(), "chest");
        // After the report the stored result is back to NONE, so a later show that is closed early
        // cannot inherit this one's reward.
        EXPECT_EQ(ads.rewardedAdUnitResultMapping.at("rv-1"), AdResult::NONE);
    }
}

TEST_F(MoPubAdManagerTest, LoadResultsAndOutcomesHaveTheirEventNames) {
    Mediation::Settings().units["rv-1"].load = "noFill";
    Mediation::Settings().units["banner-1"].load = "error";
    // The long interval keeps the failed rewarded unit from retrying, which would put a second
    // NO_FILL name into the list below.
    Configure({100});
    ads.RequestInterstitialAd("int-1");
    ads.RequestRewardedVideo("rv-1");
    ads.RequestBanner("banner-1", AdPosition::BottomCenter, MaxAdSize::Width320Height50);
    w.StepFrames(2);
    ads.ShowInterstitialAd("int-1");
    w.StepFrames(3);
    EXPECT_EQ(AdEvents(), (Names{"AD_INT_REQ_FILLED_Mopub", "AD_REW_REQ_NO_FILL_Mopub",
                                 "AD_BANNER_REQ_ERROR_Mopub", "AD_INT_START_Mopub",
                                 "AD_INT_SHOW_CLOSE_Mopub"}));
    EXPECT_EQ(outcomes, Names{"INT int-1 CLOSE"});
    // Load results go without tracing or funnel copy; show outcomes with both.
    EXPECT_FALSE(services.analytics().Last("AD_INT_REQ_FILLED_Mopub")->parameters);
    // Of the five ad events, the three load results have no funnel copy. The start and the close
    // have one each, which makes 2.
    EXPECT_EQ(services.analytics().Count("GD_EventComplete"), 2);
}

TEST_F(MoPubAdManagerTest, ShowOrderCountsEachFormatFromOne) {
    Configure();
    for (int i = 0; i < 2; ++i) {
        // A shown interstitial is used up, so each round has to load one again before it can show,
        // and ShowOrder reads "1", then "2".
        ads.RequestInterstitialAd("int-1");
        ads.RequestRewardedVideo("rv-1");
        w.StepFrames(2);
        ASSERT_TRUE(ads.ShowInterstitialAd("int-1"));
        EXPECT_EQ(LastParameters("AD_INT_START_Mopub").Find("ShowOrder")->ToString(),
                  std::to_string(i + 1));
        w.StepFrames(3);
    }
    // Two interstitials have been shown by now, yet this first video still has order 1, because
    // each format has its own count. An empty place of origin leaves the "from" key out
    // altogether.
    ASSERT_TRUE(ads.ShowRewardedVideo("rv-1", ""));
    const AnalyticParameters& rewarded = LastParameters("AD_REW_START_Mopub");
    EXPECT_EQ(rewarded.Find("ShowOrder")->ToString(), "1");
    EXPECT_FALSE(rewarded.ContainsKey("from"));
    // The counters are static members, shared by all wrappers, so they count shows of the session
    // and not of one object.
    EXPECT_EQ(MoPubAdManager::_sessionStartedIntCount, 2);
    EXPECT_EQ(MoPubAdManager::_sessionStartedRVCount, 1);
}

TEST_F(MoPubAdManagerTest, AdStartEventCarriesTheFillRecordInOrder) {
    auto& unit = Mediation::Settings().units["rv-1"];
    // The impression arrives with the load, so the fill record is complete before the show and its
    // values can go into the start event.
    unit.impressionAt = "load";
    unit.impression.precision = "estimated";
    unit.impression.networkName = "";
    // With no network name given, the name is read from the last part of this line-item name,
    // AdMob. The part before it, 12_5, stands for 12.5 per thousand shows, so one show is worth
    // 12.5 / 1000 = 0.0125.
    unit.impression.adGroupName = "X_a-b-c-d-12_5-AdMob";
    unit.impression.adGroupId = "g-9";
    // Two frames of 0.25 s give the response time of 0.5 s checked below.
    unit.loadDelay = sdk::Delay::Frames(2);
    Configure();
    ads.RequestRewardedVideo("rv-1");
    w.StepFrames(3);
    ASSERT_TRUE(ads.ShowRewardedVideo("rv-1", "wheel"));
    Names keys;
    for (auto& [k, v] : LastParameters("AD_REW_START_Mopub")) keys.push_back(k);
    // Then the progress tracing's own.
    keys.resize(10);
    EXPECT_EQ(keys,
              (Names{"responseTime", "LineItemName", "LineItemKey", "NetworkName", "ValueType",
                     "EstValue", "Undisclosed", "FormatIssue", "ShowOrder", "from"}));
    const AnalyticParameters& p = LastParameters("AD_REW_START_Mopub");
    EXPECT_EQ(p.Find("NetworkName")->ToString(), "AdMob");
    EXPECT_EQ(p.Find("LineItemKey")->ToString(), "g-9");
    EXPECT_NEAR(*p.Find("EstValue")->get<double>(), 0.0125, 1e-7);
    EXPECT_NEAR(*p.Find("responseTime")->get<float>(), 0.5f, 1e-4);
    EXPECT_EQ(p.Find("Undisclosed")->ToString(), "0");
}

// A unit nobody scripted behaves like a plain fill from the network: half a second after the
// request, with a line-item name the fill record can read a value from.
TEST_F(MoPubAdManagerTest, AnUnscriptedFillGivesAReadableFillRecordAndValue) {
    Configure();
    ads.RequestInterstitialAd("int-1");
    ads.RequestRewardedVideo("rv-1");
    // One frame is 0.25 s, half the default load time, so neither unit may be ready yet. The two
    // further frames bring the total to 0.75 s and cover it.
    w.StepFrame();
    EXPECT_FALSE(ads.IsInterstitialReady("int-1"));
    EXPECT_FALSE(ads.HasRewardedVideo("rv-1"));
    w.StepFrames(2);
    ASSERT_TRUE(ads.IsInterstitialReady("int-1"));
    ASSERT_TRUE(ads.HasRewardedVideo("rv-1"));
    // Both formats must fill the same record in the same way, so one set of checks runs over the
    // two. The response time may be off by one frame.
    for (auto fill : {ads.GetInterstitialFillData("int-1"), ads.GetRewardedFillData("rv-1")}) {
        ASSERT_TRUE(fill);
        EXPECT_TRUE(fill->readyToUse);
        EXPECT_EQ(fill->valueType, "estimated");
        EXPECT_EQ(fill->formatIssue, 0);
        EXPECT_EQ(fill->networkName, "AdMob");
        EXPECT_GT(fill->estValue(), 0);
        EXPECT_NEAR(fill->responseTime, 0.5f, 0.26f);
    }
    ASSERT_TRUE(ads.ShowInterstitialAd("int-1"));
    ASSERT_TRUE(ads.ShowRewardedVideo("rv-1", "wheel"));
    for (const char* name : {"AD_INT_START_Mopub", "AD_REW_START_Mopub"}) {
        SCOPED_TRACE(name);
        const AnalyticParameters& p = LastParameters(name);
        EXPECT_EQ(p.Find("FormatIssue")->ToString(), "0");
        EXPECT_EQ(p.Find("ValueType")->ToString(), "estimated");
        EXPECT_GT(*p.Find("EstValue")->get<double>(), 0);
    }
    // The lifetime values are kept as text with six decimals, so "0.000000" means that nothing was
    // added. The two shows above must each have raised the value of their own format.
    EXPECT_NE(FirebaseUserProperties::BC_estLTV_INT(), "0.000000");
    EXPECT_NE(FirebaseUserProperties::BC_estLTV_RV(), "0.000000");
}

TEST_F(MoPubAdManagerTest, TheAttributionEventCarriesFourteenParametersInOrder) {
    // The clock is set before the app is registered for attribution, and only a few frames pass
    // until the show. The show therefore falls within the first day and InFirstDay is "True".
    engine::UtcClock::Set(engine::UtcClock::Parse("2026-12-28T02:00:00Z").value());
    IOSATTConversionManager::SkAdNetworkRegisterAppForNetworkAttribution();
    auto& unit = Mediation::Settings().units["int-1"];
    unit.impressionAt = "load";
    unit.impression.precision = "exact";
    unit.impression.publisherRevenue = 0.000125;
    unit.impression.adGroupId = "g-1";
    unit.responseTime = 0.25f;
    // One frame of loading gives the respT of 0.25. netRespT is the time the library itself
    // reports, set just above to the same number.
    unit.loadDelay = sdk::Delay::Frames(1);
    Configure();
    Bramblecast::ConversionValuesManager().SetCurrentConversionValue(7);
    ads.RequestInterstitialAd("int-1");
    w.StepFrames(2);
    ASSERT_TRUE(ads.ShowInterstitialAd("int-1"));
    // The load sends no attribution event; the one recorded here comes from the show.
    ASSERT_EQ(tracking_->events.size(), 1u);
    const AppTrackingEvent& e = tracking_->events[0];
    EXPECT_EQ(e.EventToken(), "int-token");
    EXPECT_TRUE(tracking_->traced[0]);
    ASSERT_TRUE(e.CallbackList());
    // The list alternates names and values, 28 strings for 14 parameters, so a missing value would
    // shift all that follow. A revenue of 0.000125 goes out as it is in EstValue and as the whole
    // number 12 in rev. UserLTV is compared with the property as it stands after the show, so it
    // already includes this ad.
    EXPECT_EQ(
        *e.CallbackList(),
        (Names{"med",         "mopub",    "adUnit",      "int-1",
               "item",        "g-1",      "respT",       "0.25",
               "netRespT",    "0.25",     "precType",    "1",
               "rev",         "12",       "conValue",    "7",
               "EstValue",    "0.000125", "Undisclosed", "0",
               "FormatIssue", "0",        "ShowOrder",   "1",
               "InFirstDay",  "True",     "UserLTV",     FirebaseUserProperties::BC_estLTV_ALL()}));
    EXPECT_EQ(FirebaseUserProperties::BC_estLTV_INT(), "0.000125");
}

TEST_F(MoPubAdManagerTest, AnUndisclosedShowCountsOneAndTheFormatsEcpmValue) {
    // An undisclosed ad is valued at this figure in place of a revenue. Two such shows give 0.002
    // and then 0.002 + 0.002 = 0.004.
    BIToBCOverFirestore::AdvancedBiddingECMPs::SetRewardedECPMs({0.002f});
    Mediation::Settings().units["rv-1"].impression.precision = "undisclosed";
    Mediation::Settings().units["rv-1"].impressionAt = "load";
    Mediation::Settings().units["rv-2"].impressionAt = "never";  // no fill record at the show
    Configure();
    ads.RequestRewardedVideo("rv-1");
    w.StepFrames(2);
    ASSERT_TRUE(ads.ShowRewardedVideo("rv-1", "a"));
    EXPECT_EQ(FirebaseUserProperties::BC_undisclosed_RV(), "1");
    EXPECT_EQ(FirebaseUserProperties::BC_estLTV_RV(), "0.002000");
    // A unit the library has ready but that is in no table shows with a default record.
    Mediation::RequestRewardedVideo("rv-2", "", "", 0, 0, "");
    // The request above went straight to the library, past the wrapper, so rv-2 has no table entry
    // and no impression. Its show must still succeed, and it counts as undisclosed.
    w.StepFrames(5);
    ASSERT_TRUE(ads.ShowRewardedVideo("rv-2", "b"));
    EXPECT_EQ(FirebaseUserProperties::BC_undisclosed_RV(), "2");
    EXPECT_EQ(FirebaseUserProperties::BC_estLTV_RV(), "0.004000");
    // An eCPM value not fetched adds nothing.
    Mediation::Settings().units["int-1"].impression.precision = "hidden";
    Mediation::Settings().units["int-1"].impressionAt = "load";
    ads.RequestInterstitialAd("int-1");
    w.StepFrames(2);
    ASSERT_TRUE(ads.ShowInterstitialAd("int-1"));
    // The show is counted as undisclosed, but no eCPM value was set for interstitials, so the
    // lifetime value stays at zero.
    EXPECT_EQ(FirebaseUserProperties::BC_undisclosed_INT(), "1");
    EXPECT_EQ(FirebaseUserProperties::BC_estLTV_INT(), "0.000000");
}

TEST_F(MoPubAdManagerTest, ImpressionsWithoutUsableRevenueStoreNone) {
    // -1 stands for no revenue. A missing, negative or far too large amount becomes -1, while zero
    // is a valid amount and is kept as 0.
    const struct {
        engine::Json revenue;
        double stored;
    } cases[] = {{nullptr, -1.0}, {0.01, 0.01}, {-0.5, -1.0}, {5000.0, -1.0}, {0.0, 0.0}};
    Configure();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.revenue.dump());
        Mediation::Settings().units["int-1"].impressionAt = "load";
        Mediation::Settings().units["int-1"].impression.precision = "exact";
        Mediation::Settings().units["int-1"].impression.publisherRevenue = c.revenue;
        // The unit is still filled from the case before, and a request for a ready unit does
        // nothing. Destroying it makes the next request load again with the new script.
        ads.DestroyInterstitialAd("int-1");
        ads.RequestInterstitialAd("int-1");
        w.StepFrames(2);
        auto fill = ads.GetInterstitialFillData("int-1");
        ASSERT_TRUE(fill);
        EXPECT_TRUE(fill->readyToUse);
        EXPECT_DOUBLE_EQ(fill->rawRevenue, c.stored);
    }
    // rv-1 is in its table but was never requested, and "nothing" is in no table. Both give no
    // record.
    EXPECT_FALSE(ads.GetRewardedFillData("rv-1"));
    EXPECT_FALSE(ads.GetRewardedFillData("nothing"));
}

TEST_F(MoPubAdManagerTest, AShowThatRaisesReportsAfterTheUnitIsEmptiedAndAccountsNothing) {
    // The library accepts the load but raises when asked to show, so the failure comes inside the
    // show call and not through a later callback.
    Mediation::Settings().units["int-1"].show = "raise";
    Mediation::Settings().units["rv-1"].show = "raise";
    Configure();
    ads.RequestInterstitialAd("int-1");
    ads.RequestRewardedVideo("rv-1");
    w.StepFrames(2);
    // The facade asks for the next ad as soon as it hears the outcome.
    ads.OnInterstitialShowEvent().Add(
        [this](const std::string& unit, AdResult) { ads.RequestInterstitialAd(unit); });
    ads.OnRewardedVideoShowEvent().Add([this](const std::string& unit, const std::string&,
                                              AdResult) { ads.RequestRewardedVideo(unit); });
    // The listener asks for a new ad while this call is still running. That works only if the unit
    // is emptied before the outcome is sent; were it still marked as filled, the request would be
    // ignored.
    EXPECT_FALSE(ads.ShowInterstitialAd("int-1"));
    EXPECT_FALSE(ads.ShowRewardedVideo("rv-1", "chest"));
    EXPECT_EQ(outcomes, (Names{"INT int-1 ERROR", "REW rv-1 chest ERROR"}));
    EXPECT_TRUE(w.log().Contains("MopubAdManager - show failed for ad unit int-1"));
    w.StepFrames(2);
    // Two requests per format: the first load, and the one made from inside the outcome event.
    EXPECT_EQ(ServiceRecords::Calls("mediation", "RequestInterstitialAd").size(), 2u);
    EXPECT_EQ(ServiceRecords::Calls("mediation", "RequestRewardedVideo").size(), 2u);
    // A show that failed must leave no trace in the counts: no start event, no attribution event,
    // and both session counters still at zero.
    EXPECT_EQ(services.analytics().Count("AD_INT_START_Mopub"), 0);
    EXPECT_EQ(services.analytics().Count("AD_REW_START_Mopub"), 0);
    EXPECT_TRUE(tracking_->events.empty());
    EXPECT_EQ(MoPubAdManager::_sessionStartedIntCount, 0);
    EXPECT_EQ(MoPubAdManager::_sessionStartedRVCount, 0);
}

TEST_F(MoPubAdManagerTest, TheBannerFillIsReportedAfterItsImpression) {
    auto& unit = Mediation::Settings().units["banner-1"];
    unit.impression.precision = "exact";
    unit.impression.publisherRevenue = 0.001;
    std::vector<float> heights;
    ads.OnBannerLoadedEvent().Add([&](const std::string&, float h) { heights.push_back(h); });
    Configure();
    ads.RequestBanner("banner-1", AdPosition::BottomCenter, MaxAdSize::Width320Height50);
    // Three frames cover both the load and the impression that follows it.
    w.StepFrames(3);
    EXPECT_EQ(heights, std::vector<float>{50.f});
    const auto& sent = services.analytics().events();
    std::vector<const services::testing::RecordingAnalyticManager::Sent*> fills;
    for (auto& s : sent)
        if (s.name == "AD_BANNER_REQ_FILLED") fills.push_back(&s);
    // The fill is reported twice under one name. The first event goes out at the load, to
    // GameAnalytics only and without parameters; the second waits for the impression, which brings
    // the revenue and line-item values.
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0]->platforms, std::vector<AnalyticPlatform>{AnalyticPlatform::GameAnalytics});
    EXPECT_FALSE(fills[0]->parameters);
    ASSERT_TRUE(fills[1]->parameters);
    Names keys;
    for (auto& [k, v] : *fills[1]->parameters) keys.push_back(k);
    EXPECT_EQ(keys, (Names{"LineItemName", "LineItemKey", "NetworkName", "ValueType", "EstValue",
                           "Undisclosed", "FormatIssue"}));
    EXPECT_EQ(FirebaseUserProperties::BC_estLTV_Banner(), "0.001000");
    // The record is marked as not ready again once it has been reported, so its values are not
    // taken for those of a later fill.
    EXPECT_FALSE(ads.bannerAdUnitRequestMapping.at("banner-1").fillData->readyToUse);
}

// A whole round on the stand-in: what the library was asked and what it answered, in order,
// each answer on a later frame than the call that caused it.
TEST_F(MoPubAdManagerTest, AScriptedRoundLeavesTheLibrarysLinesInOrder) {
    auto& unit = Mediation::Settings().units["rv-1"];
    unit.load = "noFill";
    // One second between attempts places the retry inside the two seconds stepped below.
    Configure({1});
    ads.RequestRewardedVideo("rv-1");
    w.StepFrame();
    // The script changes after the first request has been answered with no fill, so the wrapper's
    // own retry is the one that succeeds.
    unit.load = "fill";
    w.StepSeconds(2);
    ASSERT_TRUE(ads.HasRewardedVideo("rv-1"));
    ads.ShowRewardedVideo("rv-1", "chest");
    w.StepFrames(3);
    ads.RequestRewardedVideo("rv-1");
    w.StepSeconds(2);
    Names calls;
    // Holds the latest frame on which each call was seen. An answer must carry a higher frame
    // number than its latest cause, so an answer given inside the call would fail.
    std::map<std::string, long> frameOf;
    for (auto& line : ServiceRecords::Lines("mediation")) {
        const std::string call = line["call"];
        calls.push_back(call);
        const long frame = line["frame"].get<long>();
        auto cause = [&](const char* asked) {
            EXPECT_GT(frame, frameOf[asked]) << call << " answered inside " << asked;
        };
        if (call == "OnSdkInitializedEvent") cause("InitializeSdk");
        if (call == "OnRewardedVideoFailedEvent" || call == "OnRewardedVideoLoadedEvent")
            cause("RequestRewardedVideo");
        if (call == "OnRewardedVideoShownEvent" || call == "OnRewardedVideoClosedEvent")
            cause("ShowRewardedVideo");
        // Stored after the checks, so that a later answer is compared with the newest request and
        // not with the first.
        frameOf[call] = frame;
    }
    // LoadRewardedVideoPluginsForAdUnits appears twice because rich media setup goes through the
    // rewarded setup, even with an empty list. The setup calls precede OnSdkInitializedEvent, as
    // Configure makes them all before its first frame. The second RequestRewardedVideo is the
    // automatic retry, the third the request made after the show.
    EXPECT_EQ(calls, (Names{"StartAudienceNetwork",
                            "InitializeSdk",
                            "ReportApplicationOpen",
                            "EnableLocationSupport",
                            "LoadInterstitialPluginsForAdUnits",
                            "LoadRewardedVideoPluginsForAdUnits",
                            "LoadBannerPluginsForAdUnits",
                            "LoadRewardedVideoPluginsForAdUnits",
                            "OnSdkInitializedEvent",
                            "RequestRewardedVideo",
                            "OnRewardedVideoFailedEvent",
                            "RequestRewardedVideo",
                            "OnRewardedVideoLoadedEvent",
                            "OnImpressionTrackedEvent",
                            "ShowRewardedVideo",
                            "OnRewardedVideoShownEvent",
                            "OnRewardedVideoReceivedRewardEvent",
                            "OnRewardedVideoClosedEvent",
                            "RequestRewardedVideo",
                            "OnRewardedVideoLoadedEvent",
                            "OnImpressionTrackedEvent"}));
    EXPECT_EQ(outcomes, Names{"REW rv-1 chest REWARD"});
}

TEST(MoPubAdManagerLifetimeTest, AWrapperThatOutlivesTheLibrarysStateLeavesItGone) {
    // The wrapper is held by pointer outside the block, so the world ends first and the wrapper
    // can be destroyed afterwards.
    auto ads = std::make_unique<MoPubAdManager>();
    {
        TestWorld w;
        ads->Initialize(w.MakeWith<RoutineHost>("runner"), "int-1", true);
        w.StepFrame();
        // The subscription has to be in place, or the destructor would have no handlers to remove
        // and the test would prove nothing.
        ASSERT_TRUE(ads->eventsSubscribed);
    }
    ads.reset();
    // Removing the handlers must not bring the library's event state back into being once the
    // world has taken it down.
    EXPECT_FALSE(Mediation::LiveEvents());
}

}  // namespace
