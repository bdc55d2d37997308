/*
 * Tests the ad facade in two settings. The first fixture puts it over a recording ad manager whose
 * readiness flags and closes the tests control, and checks which calls go out, in what order, and
 * what the handlers receive. The second puts it over the production ad manager with a scripted
 * wrapper and the pacing component, and checks what is reported and counted when a show is refused
 * or goes ahead.
 */
#include "services/ads/bc_ad_utility.h"

#include <gtest/gtest.h>

#include "engine/testing/test_world.h"
#include "services/ads/ad_manager.h"
#include "services/ads/bramblecast_utility_manager.h"
#include "services/attribution/bc_app_tracking_analytic_utility.h"
#include "services/boot/bramblecast.h"
#include "services/remoteconfig/rc_default_values.h"
#include "services/testing/recording_app_tracking.h"
#include "services/testing/recording_services.h"
#include "services/testing/scripted_wrapper.h"

namespace {

using services::testing::RecordingServices;

// One close as a handler saw it. The strings are copied because the event passes them by
// reference.
struct Watched {
    std::string unit, from;
    AdResult result;
};

class BCAdUtilityTest : public ::testing::Test {
protected:
    engine::testing::TestWorld world;
    RecordingServices services;
    std::vector<Watched> watched;

    // Every rewarded close lands in watched, whatever its placement or result, so a test can count
    // closes as well as read them.
    void SetUp() override {
        BC_AdUtility::OnRewardedAdWatched.Add(
            [this](const std::string& u, const std::string& f, AdResult r) {
                watched.push_back({u, f, r});
            });
    }
};

TEST_F(BCAdUtilityTest, RewardedShowAnswersReadinessAndReportsTheCloseWithItsPlacement) {
    EXPECT_TRUE(BC_AdUtility::HasRewardedVideo());
    EXPECT_TRUE(BC_AdUtility::ShowRewardedAd("NotTheFather"));
    ASSERT_EQ(services.ads().Count("ShowRewardedVideo"), 1);
    EXPECT_EQ(services.ads().calls().back().unit, "offline-rewarded");
    // Starting a show reports nothing yet; the event belongs to the close, which the test triggers
    // separately.
    EXPECT_TRUE(watched.empty());

    // With the log emptied here, the request counted below can only come from the close.
    services.ads().ClearCalls();
    ASSERT_TRUE(services.ads().FinishRewarded(AdResult::CLOSE));
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched[0].from, "NotTheFather");
    EXPECT_EQ(watched[0].result, AdResult::CLOSE);
    // The next ad is asked for after the handlers ran.
    EXPECT_EQ(services.ads().Count("RequestRewardedVideo"), 1);
}

TEST_F(BCAdUtilityTest, EveryRewardedOutcomeReachesTheHandlersBeforeTheNextAdIsAskedFor) {
    // Starting at -1 tells a handler that never ran apart from one that ran and saw no requests.
    int requestsSeenByHandler = -1;
    BC_AdUtility::OnRewardedAdWatched.Add([&](const std::string&, const std::string&, AdResult) {
        requestsSeenByHandler = services.ads().Count("RequestRewardedVideo");
    });
    for (AdResult result : {AdResult::CLOSE, AdResult::ERROR, AdResult::REWARD}) {
        SCOPED_TRACE(static_cast<int>(result));
        watched.clear();
        services.ads().ClearCalls();
        ASSERT_TRUE(BC_AdUtility::ShowRewardedAd("Chest"));
        ASSERT_TRUE(services.ads().FinishRewarded(result));
        ASSERT_EQ(watched.size(), 1u);
        EXPECT_EQ(watched[0].result, result);
        // The order is proved by two counts: 0 requests seen from inside the handler and 1 after
        // the close has returned. A request sent before the event would make the first count 1.
        EXPECT_EQ(requestsSeenByHandler, 0);
        EXPECT_EQ(services.ads().Count("RequestRewardedVideo"), 1);
    }
}

// The event does not filter by placement. Both lists end up holding 3MoreKeys and SpinMega, so a
// handler that cares for one placement has to compare the name it is given.
TEST_F(BCAdUtilityTest, HandlersOfDifferentPlacementsEachReceiveEveryCloseWithItsShowsPlacement) {
    std::vector<std::string> keys, wheel;
    BC_AdUtility::OnRewardedAdWatched.Add(
        [&](const std::string&, const std::string& from, AdResult) { keys.push_back(from); });
    BC_AdUtility::OnRewardedAdWatched.Add(
        [&](const std::string&, const std::string& from, AdResult) { wheel.push_back(from); });
    for (const char* placement : {"3MoreKeys", "SpinMega"}) {
        ASSERT_TRUE(BC_AdUtility::ShowRewardedAd(placement));
        ASSERT_TRUE(services.ads().FinishRewarded(AdResult::REWARD));
    }
    const std::vector<std::string> both{"3MoreKeys", "SpinMega"};
    EXPECT_EQ(keys, both);
    EXPECT_EQ(wheel, both);
}

TEST_F(BCAdUtilityTest, WithoutAVideoNothingShowsAndNothingIsReported) {
    services.ads().rewardedReady = false;
    EXPECT_FALSE(BC_AdUtility::HasRewardedVideo());
    EXPECT_FALSE(BC_AdUtility::ShowRewardedAd("3MoreKeys"));
    // False here means there was no open rewarded show to finish, so the refused call left nothing
    // behind.
    EXPECT_FALSE(services.ads().FinishRewarded(AdResult::REWARD));
    EXPECT_TRUE(watched.empty());
}

TEST_F(BCAdUtilityTest, InterstitialIgnoresItsTargetAndClosesWithAnEmptyOne) {
    std::vector<std::string> targets;
    BC_AdUtility::OnInterstitialAdWatched.Add([&](const std::string&, const std::string& target,
                                                  AdResult) { targets.push_back(target); });
    EXPECT_TRUE(BC_AdUtility::ShowInterstitialAd("somewhere"));
    EXPECT_EQ(BC_AdUtility::_interstitialTarget(), "");
    EXPECT_EQ(services.ads().Count("ShowInterstitialAd"), 1);
    // One show is followed by two closes. The facade does not track open interstitials, so each
    // close raises its own event with an empty target and asks for its own next ad, giving two
    // targets and two requests.
    services.ads().CloseInterstitial();
    services.ads().CloseInterstitial(AdResult::ERROR);
    EXPECT_EQ(targets, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(services.ads().Count("RequestInterstitialAd"), 2);

    services.ads().interstitialReady = false;
    EXPECT_FALSE(BC_AdUtility::ShowInterstitialAd(""));
    EXPECT_EQ(services.ads().Count("ShowInterstitialAd"), 2);  // asked all the same; pacing decides
}

TEST_F(BCAdUtilityTest, BannerShowsWhenLoadedAndOtherwiseIsAskedForAtTheBottomCentre) {
    struct Case {
        bool loaded;
        const char* showDoes;  // the ad manager's call after the readiness check
        int hides;
    };
    // ShowBanner makes two calls in either case: the readiness check, then a request or a show.
    // HideBanner stops after its own readiness check when nothing is loaded, hence 0 hides in the
    // first case and 1 in the second.
    const Case cases[] = {{false, "RequestBanner", 0}, {true, "ShowBanner", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loaded);
        services.ads().ClearCalls();
        services.ads().bannerReady = c.loaded;
        BC_AdUtility::ShowBanner();
        ASSERT_EQ(services.ads().calls().size(), 2u);
        EXPECT_EQ(services.ads().calls()[0].op, "IsBannerReady");
        EXPECT_EQ(services.ads().calls()[1].op, c.showDoes);
        EXPECT_EQ(services.ads().calls()[1].unit, "offline-banner");
        BC_AdUtility::HideBanner();
        EXPECT_EQ(services.ads().Count("HideBanner"), c.hides);
    }
    // A different position is planted first, so the check below fails if the request does not
    // carry BottomCenter itself.
    services.ads().bannerPosition = AdPosition::TopLeft;
    services.ads().bannerReady = false;
    BC_AdUtility::ShowBanner();
    EXPECT_EQ(services.ads().bannerPosition, AdPosition::BottomCenter);
    EXPECT_EQ(services.ads().bannerSize, MaxAdSize::Width320Height50);
}

TEST_F(BCAdUtilityTest, EmptyUnitListsForwardNothing) {
    // An empty configuration leaves every format without a unit. The facade then returns before it
    // reaches the manager, so not even a readiness check is recorded and both counters stay at 0.
    Bramblecast::SetMoPubAdManagerConfig({});
    EXPECT_FALSE(BC_AdUtility::ShowInterstitialAd(""));
    EXPECT_FALSE(BC_AdUtility::IsInterstitialReady());
    EXPECT_FALSE(BC_AdUtility::ShowRewardedAd("x"));
    EXPECT_FALSE(BC_AdUtility::HasRewardedVideo());
    BC_AdUtility::RequestRewardedAd();
    BC_AdUtility::RequestInterstitialAd();
    BC_AdUtility::RequestBanner();
    BC_AdUtility::ShowBanner();
    BC_AdUtility::HideBanner();
    EXPECT_TRUE(services.ads().calls().empty());
    EXPECT_EQ(BC_AppTrackingAnalyticUtility::BC_AD_INT_COUNT(), 0);
    EXPECT_EQ(BC_AppTrackingAnalyticUtility::BC_AD_REW_COUNT(), 0);
}

// The facade over the production ad manager and its pacing, with a wrapper whose fills the test
// sets: what the game's calls report and count.
class BCAdUtilityOverTheAdManagerTest : public ::testing::Test {
protected:
    // The raw pointers are taken before each move, because ownership passes to Bramblecast. They
    // hold only while these managers stay installed.
    BCAdUtilityOverTheAdManagerTest() {
        auto tracking = std::make_unique<services::testing::RecordingAppTracking>();
        tracking_ = tracking.get();
        Bramblecast::SetAppTrackingManager(std::move(tracking));
        auto wrapper = std::make_unique<services::testing::ScriptedWrapper>();
        wrapper_ = wrapper.get();
        Bramblecast::SetAdManager(std::make_unique<Production::AdManager>(std::move(wrapper)));
        // The gap and both managers must be in place before the pacing component is made: its
        // Awake subscribes to the ad manager installed at that moment, and its gap routine reads
        // the gap when it starts.
        RCDefaultValues::set_InterstitialShowGap(30);
        w.MakeWith<BramblecastUtilityManager>("pacing");
        // Five seconds carry the clock past the one-second wait that also applies from time 0, so
        // only the gap of 30 can still hold an interstitial back.
        w.StepSeconds(5);
    }
    // The status is the fourth entry in the last event's callback list. No event, no list or a
    // shorter list gives an empty string, which matches none of the statuses tested.
    std::string LastStatus() const {
        const auto* list =
            tracking_->events.empty() ? nullptr : tracking_->events.back().CallbackList();
        return list && list->size() >= 4 ? (*list)[3] : "";
    }

    // The world steps in quarter seconds. These members are built before the constructor body
    // runs, so the body installs its managers after the recording services exist.
    engine::testing::TestWorld w{0.25};
    RecordingServices services;
    services::testing::RecordingAppTracking* tracking_ = nullptr;
    services::testing::ScriptedWrapper* wrapper_ = nullptr;
};

TEST_F(BCAdUtilityOverTheAdManagerTest, ARewardedShowWithoutAFillReportsNotFilledAndCountsNothing) {
    int raised = 0;
    BC_AdUtility::OnRewardedAdWatched.Add(
        [&](const std::string&, const std::string&, AdResult) { ++raised; });
    wrapper_->rewardedReady = false;
    // The opportunity is still reported, because the facade forwards the show even without a
    // video. The counter depends on readiness alone and stays at 0.
    EXPECT_FALSE(BC_AdUtility::ShowRewardedAd("IDFather"));
    EXPECT_EQ(services.analytics().Count("AD_REW_OPP"), 1);
    EXPECT_EQ(LastStatus(), "notFilled");
    EXPECT_EQ(wrapper_->Count("ShowRewardedVideo"), 0);
    EXPECT_EQ(BC_AppTrackingAnalyticUtility::BC_AD_REW_COUNT(), 0);
    // A further second gives a late close event the chance to turn up before raised is checked.
    w.StepSeconds(1);
    EXPECT_EQ(raised, 0);

    wrapper_->rewardedReady = true;
    w.StepSeconds(1);
    EXPECT_TRUE(BC_AdUtility::ShowRewardedAd("IDFather"));
    EXPECT_EQ(LastStatus(), "showed");
    EXPECT_EQ(BC_AppTrackingAnalyticUtility::BC_AD_REW_COUNT(), 1);
}

TEST_F(BCAdUtilityOverTheAdManagerTest,
       ALoadedInterstitialHeldBackByTheGapStillAnswersTrueAndCounts) {
    ASSERT_TRUE(wrapper_->interstitialReady);
    // The timer has counted about 5 of its 30 seconds, so the manager refuses the show. The answer
    // and the counter follow readiness alone, so true and 1 do not mean that an ad appeared.
    EXPECT_TRUE(BC_AdUtility::ShowInterstitialAd(""));
    EXPECT_EQ(LastStatus(), "gapNotReached");
    EXPECT_EQ(wrapper_->Count("ShowInterstitialAd"), 0);
    EXPECT_EQ(BC_AppTrackingAnalyticUtility::BC_AD_INT_COUNT(), 1);

    // Once the gap has passed the same call shows it.
    w.StepSeconds(30);
    // The refused show did not reset the timer, which now stands near 5 + 30 = 35 seconds, so the
    // wrapper gets the call. The counter reads 2 although one ad was shown.
    EXPECT_TRUE(BC_AdUtility::ShowInterstitialAd(""));
    EXPECT_EQ(LastStatus(), "showed");
    EXPECT_EQ(wrapper_->Count("ShowInterstitialAd"), 1);
    EXPECT_EQ(BC_AppTrackingAnalyticUtility::BC_AD_INT_COUNT(), 2);
}

}  // namespace
