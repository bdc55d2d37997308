/*
 * Checks the twin frame by frame with listed draws in place of random ones. A test fills the
 * draws, calls the twin, steps the world and then compares record statuses, raised outcomes and
 * the number of draws taken. Draws beyond the list come out as fills, so a test lists only the
 * results it cares about. Most tests call Configure first, because the units exist only after
 * setup.
 */
#include "services/devtwins/mo_pub_ad_manager.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/test_world.h"
#include "sdk/mediation/mediation.h"
#include "services/boot/routine_host.h"
#include "services/testing/listed_draws.h"

namespace Development {
namespace {

using engine::testing::TestWorld;
using services::testing::ListedDraws;

class DevelopmentMoPubAdManagerTest : public ::testing::Test {
protected:
    DevelopmentMoPubAdManagerTest() {
        auto listed = std::make_unique<ListedDraws>(draws);
        // The raw pointer is taken before ownership moves to the twin; it is good only while the
        // twin keeps these draws.
        listed_ = listed.get();
        ads.SetDraws(std::move(listed));
        ads.OnInterstitialShowEvent().Add([this](const std::string& unit, AdResult result) {
            outcomes.push_back("INT " + unit + " " + ToString(result));
        });
        ads.OnRewardedVideoShowEvent().Add(
            [this](const std::string& unit, const std::string& from, AdResult result) {
                outcomes.push_back("REW " + unit + " " + from + " " + ToString(result));
            });
        ads.OnBannerLoadedEvent().Add([this](const std::string& unit, float height) {
            outcomes.push_back("BANNER " + unit + " " + std::to_string(static_cast<int>(height)));
        });
    }

    // The ad manager's order at a configuration application.
    void Configure(std::vector<int> intervals = {0}) {
        // The default interval {0} makes an attempt wait one frame, so one StepFrame brings one
        // draw for each loading unit.
        ads.SetInterstitialParameters(intervals);
        ads.SetRewardedVideoParameters(intervals);
        ads.SetStatus(true);
        ads.Restart();
        ads.Initialize(runner, "int-1", true);
        ads.SetupInterstitial({"int-1"});
        ads.SetupRewardedVideo({"rv-1"});
        ads.SetupBanner({"banner-1"});
        ads.SetupRichMedia({});
    }
    // The accessors use at(), which throws for a missing unit, so they work only after Configure.
    AdRequestStatus Interstitial() {
        return ads.interstitialAdUnitRequestMapping.at("int-1").requestStatus;
    }
    AdRequestStatus Rewarded() { return ads.rewardedAdUnitRequestMapping.at("rv-1").requestStatus; }
    AdRequestStatus Banner() { return ads.bannerAdUnitRequestMapping.at("banner-1").requestStatus; }

    // Members are destroyed in reverse order, so the twin stops its routines while the runner and
    // the world still exist. The listed draws read the deque, which is declared before the twin
    // for the same reason.
    TestWorld w{0.25};
    RoutineHost* runner = w.MakeWith<RoutineHost>("MopubRoutineRunner");
    std::deque<int> draws;
    MoPubAdManager ads;
    ListedDraws* listed_ = nullptr;
    std::vector<std::string> outcomes;
};

struct LoadCase {
    int draw;
    AdRequestStatus status;
};
// The values sit on both sides of the bounds at 85 and 95 and at the two ends of the range.
const LoadCase kLoadCases[] = {
    {0, AdRequestStatus::FILLED},   {84, AdRequestStatus::FILLED}, {85, AdRequestStatus::NO_FILL},
    {94, AdRequestStatus::NO_FILL}, {95, AdRequestStatus::ERROR},  {99, AdRequestStatus::ERROR},
};

TEST_F(DevelopmentMoPubAdManagerTest, ARequestDrawsItsResultAFrameLater) {
    Configure();
    for (const LoadCase& c : kLoadCases) {
        SCOPED_TRACE(c.draw);
        // Returns both units to NONE and stops a failed interstitial's retry, which would
        // otherwise take the next case's draw.
        ads.Restart();
        draws = {c.draw};
        // The order matters: the interstitial's routine starts first and so takes the single
        // listed draw.
        ads.RequestInterstitialAd("int-1");
        ads.RequestRewardedVideo("rv-1");
        EXPECT_EQ(Interstitial(), AdRequestStatus::REQUESTING);
        EXPECT_EQ(Rewarded(), AdRequestStatus::REQUESTING);
        w.StepFrame();
        // The interstitial took the listed draw, the rewarded one a fill after it.
        EXPECT_EQ(Interstitial(), c.status);
        EXPECT_EQ(Rewarded(), AdRequestStatus::FILLED);
        EXPECT_EQ(ads.IsInterstitialReady("int-1"), c.status == AdRequestStatus::FILLED);
        EXPECT_TRUE(ads.HasRewardedVideo("rv-1"));
    }
}

TEST_F(DevelopmentMoPubAdManagerTest, BannerRequestsLeaveTheShownFlagTrueWhateverTheyDrew) {
    Configure();
    for (const LoadCase& c : kLoadCases) {
        SCOPED_TRACE(c.draw);
        outcomes.clear();
        // A hidden filled banner first, so that the flag has something to come back from.
        draws = {0};
        ads.RequestBanner("banner-1", AdPosition::BottomCenter, MaxAdSize::Width320Height50);
        // Hiding clears the flag, so the later check proves that the second request set it.
        ads.HideBanner("banner-1");
        ASSERT_FALSE(ads.bannerAdUnitShownMapping.at("banner-1"));

        draws = {c.draw};
        ads.RequestBanner("banner-1", AdPosition::BottomCenter, MaxAdSize::Width320Height50);
        const bool filled = c.status == AdRequestStatus::FILLED;
        EXPECT_EQ(Banner(), c.status);
        EXPECT_TRUE(ads.bannerAdUnitShownMapping.at("banner-1"));
        // Being shown takes more than the flag: with a draw of 85 the flag is true, yet the banner
        // does not count as shown.
        EXPECT_EQ(ads.IsBannerShown("banner-1"), filled);
        const std::vector<std::string> loaded{"BANNER banner-1 50", "BANNER banner-1 50"};
        // The first request fills in each case and gives one entry; the second adds another only
        // if it fills.
        EXPECT_EQ(outcomes, filled ? loaded : std::vector<std::string>{"BANNER banner-1 50"});
    }
}

TEST_F(DevelopmentMoPubAdManagerTest, BannersAreLeftAloneWhileDisabledOrUnknown) {
    Configure();
    ads.SetStatus(false);
    ads.RequestBanner("banner-1", AdPosition::BottomCenter, MaxAdSize::Width320Height50);
    ads.SetStatus(true);
    ads.RequestBanner("other", AdPosition::BottomCenter, MaxAdSize::Width320Height50);
    // Both requests returned before drawing, the first because ads were off, the second because
    // the unit is unknown.
    EXPECT_EQ(listed_->drawn, 0);
    EXPECT_EQ(Banner(), AdRequestStatus::NONE);
    EXPECT_EQ(ads.bannerAdUnitShownMapping.count("other"), 0u);

    ads.RequestBanner("banner-1", AdPosition::BottomCenter, MaxAdSize::Width320Height50);
    ads.HideBanner("banner-1");
    ads.DestroyBanner("banner-1");
    EXPECT_EQ(Banner(), AdRequestStatus::NONE);
    // HideBanner had set the flag to false, so it is DestroyBanner that brought it back to true.
    EXPECT_TRUE(ads.bannerAdUnitShownMapping.at("banner-1"));
    EXPECT_FALSE(ads.IsBannerReady("banner-1"));
}

TEST_F(DevelopmentMoPubAdManagerTest, AnInterstitialClosesInsideTheShowAndTheNextLoadStartsAtOnce) {
    Configure();
    ads.RequestInterstitialAd("int-1");
    w.StepFrame();
    ASSERT_TRUE(ads.IsInterstitialReady("int-1"));
    const int drawnBefore = listed_->drawn;

    // The facade's handler asks for the next one while the close is raised.
    std::vector<AdRequestStatus> seen;
    ads.OnInterstitialShowEvent().Add([this, &seen](const std::string& unit, AdResult) {
        // The unit is still FILLED here because an interstitial is emptied after its report; the
        // request below is therefore turned away.
        seen.push_back(Interstitial());
        ads.RequestInterstitialAd(unit);
    });
    // 90 is a miss and 0 a fill. If the handler's request had also started a load, both draws
    // would fall in one frame and the NO_FILL below would not be seen.
    draws = {90, 0};
    EXPECT_TRUE(ads.ShowInterstitialAd("int-1"));
    EXPECT_EQ(outcomes, std::vector<std::string>{"INT int-1 CLOSE"});
    EXPECT_EQ(seen, std::vector<AdRequestStatus>{AdRequestStatus::FILLED});
    // No request routine has drawn yet, and the next load is under way.
    EXPECT_EQ(listed_->drawn, drawnBefore);
    EXPECT_EQ(Interstitial(), AdRequestStatus::REQUESTING);
    EXPECT_FALSE(ads.IsInterstitialReady("int-1"));

    w.StepFrame();
    EXPECT_EQ(Interstitial(), AdRequestStatus::NO_FILL);
    w.StepFrame();
    EXPECT_TRUE(ads.IsInterstitialReady("int-1"));
}

TEST_F(DevelopmentMoPubAdManagerTest, ZeroIntervalsRetryAFailureInTheNextFrame) {
    Configure({0});
    // One draw for each frame: 90 gives NO_FILL, 97 gives ERROR and 5 fills.
    draws = {90, 97, 5};
    ads.RequestRewardedVideo("rv-1");
    w.StepFrame();
    EXPECT_EQ(Rewarded(), AdRequestStatus::NO_FILL);
    w.StepFrame();
    EXPECT_EQ(Rewarded(), AdRequestStatus::ERROR);
    w.StepFrame();
    EXPECT_EQ(Rewarded(), AdRequestStatus::FILLED);
    EXPECT_EQ(listed_->drawn, 3);
    // Four more frames would bring four more draws if the routine were still looping.
    w.StepFrames(4);
    EXPECT_EQ(listed_->drawn, 3) << "a fill ends the routine";
    EXPECT_FALSE(ads.rewardedAdUnitRequestMapping.at("rv-1").requestRoutine.IsRunning());
}

TEST_F(DevelopmentMoPubAdManagerTest, AttemptsWaitTheirIntervalFromTheirOwnStart) {
    Configure({1, 3});
    draws = {90, 0};
    ads.RequestInterstitialAd("int-1");
    // Frames of 0.25 s: the first attempt waits 1 s, the second 3 s from the first's end.
    w.StepFrames(3);
    // Three frames make 0.75 s, still short of the first interval; the fourth completes the
    // second.
    EXPECT_EQ(Interstitial(), AdRequestStatus::REQUESTING);
    w.StepFrame();
    EXPECT_EQ(Interstitial(), AdRequestStatus::NO_FILL);
    // Eleven frames make 2.75 s of the 3 s wait, so the failure still stands; the twelfth
    // completes it and draws the 0.
    w.StepFrames(11);
    EXPECT_EQ(Interstitial(), AdRequestStatus::NO_FILL);
    w.StepFrame();
    EXPECT_EQ(Interstitial(), AdRequestStatus::FILLED);
}

TEST_F(DevelopmentMoPubAdManagerTest, WithoutANetworkNothingIsDrawnUntilItReturns) {
    Configure();
    sdk::Mediation::Settings().networkReachable = false;
    ads.RequestInterstitialAd("int-1");
    // Long enough for several rounds of the one-second network check, none of which may lead to a
    // draw.
    w.StepSeconds(3);
    EXPECT_EQ(listed_->drawn, 0);
    EXPECT_EQ(Interstitial(), AdRequestStatus::REQUESTING);
    sdk::Mediation::Settings().networkReachable = true;
    // Covers what is left of the current one-second check and the one-frame interval that follows
    // it.
    w.StepSeconds(1.5);
    EXPECT_TRUE(ads.IsInterstitialReady("int-1"));
}

// A draw and the outcome that a rewarded show must report for it.
struct ShowCase {
    int draw;
    AdResult result;
};

// The facade asks for the next video from inside its handler of the outcome; the unit must be
// empty by then, or that request finds the old fill, ends, and no video ever loads again.
TEST_F(DevelopmentMoPubAdManagerTest, ARewardedShowEmptiesTheUnitBeforeItReports) {
    Configure();
    std::vector<AdRequestStatus> seen;
    ads.OnRewardedVideoShowEvent().Add(
        [this, &seen](const std::string& unit, const std::string&, AdResult) {
            seen.push_back(Rewarded());
            ads.RequestRewardedVideo(unit);
        });
    const ShowCase cases[] = {{0, AdResult::REWARD}, {84, AdResult::REWARD}, {85, AdResult::CLOSE},
                              {94, AdResult::CLOSE}, {95, AdResult::ERROR},  {99, AdResult::ERROR}};
    // No draw is listed, so this load fills and the first case starts with a video ready.
    ads.RequestRewardedVideo("rv-1");
    w.StepFrame();
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.draw);
        ASSERT_TRUE(ads.HasRewardedVideo("rv-1"));
        outcomes.clear();
        seen.clear();
        // Only the show's draw is listed. The load that the handler starts finds the list empty
        // and fills, which readies the video for the next case.
        draws = {c.draw};
        EXPECT_TRUE(ads.ShowRewardedVideo("rv-1", "SecondChance"));
        EXPECT_EQ(outcomes,
                  std::vector<std::string>{"REW rv-1 SecondChance " + ToString(c.result)});
        EXPECT_EQ(ads.rewardedShowFrom, "SecondChance");
        // NONE proves the order: the record was emptied before the handler ran.
        EXPECT_EQ(seen, std::vector<AdRequestStatus>{AdRequestStatus::NONE});
        EXPECT_EQ(Rewarded(), AdRequestStatus::REQUESTING) << "the handler's request was refused";
        // Lets the handler's load finish, as the next round asserts a ready video.
        w.StepFrame();
    }
    EXPECT_TRUE(ads.HasRewardedVideo("rv-1"));
}

TEST_F(DevelopmentMoPubAdManagerTest, WithoutItsOwnRequestARewardedShowLoadsNothingNext) {
    Configure();
    ads.RequestRewardedVideo("rv-1");
    w.StepFrame();
    ASSERT_TRUE(ads.ShowRewardedVideo("rv-1", "a"));
    w.StepFrames(4);
    // The show left the unit empty and no handler asked for another, so the four frames change
    // nothing.
    EXPECT_EQ(Rewarded(), AdRequestStatus::NONE);
    EXPECT_FALSE(ads.HasRewardedVideo("rv-1"));
    EXPECT_FALSE(ads.ShowRewardedVideo("rv-1", "b"));
    // The refused second show must raise no event, leaving the first outcome alone in the list.
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(DevelopmentMoPubAdManagerTest, TheSwitchAndTheTablesDecideWhatMayLoadOrShow) {
    Configure();
    ads.SetStatus(false);
    ads.RequestInterstitialAd("int-1");
    ads.RequestRewardedVideo("rv-1");
    // Requests made while ads were off are dropped, not queued, so switching back on starts
    // nothing.
    ads.SetStatus(true);
    ads.RequestInterstitialAd("unknown");
    w.StepFrames(3);
    EXPECT_EQ(listed_->drawn, 0);
    EXPECT_FALSE(ads.ShowInterstitialAd("int-1"));
    EXPECT_FALSE(ads.ShowRewardedVideo("rv-1", "x"));
    EXPECT_TRUE(outcomes.empty());

    ads.RequestInterstitialAd("int-1");
    ads.RequestRewardedVideo("rv-1");
    w.StepFrame();
    // Both units are loaded by now, so the switch alone makes them read as not ready.
    ads.SetStatus(false);
    EXPECT_FALSE(ads.IsInterstitialReady("int-1"));
    EXPECT_FALSE(ads.HasRewardedVideo("rv-1"));
    ads.SetStatus(true);

    ads.DisableInterstitialAd();
    EXPECT_FALSE(ads.IsInterstitialEnabled());
    ads.EnableInterstitialAd({"int-1"});
    // The earlier fill does not survive disabling and enabling; the unit starts again from NONE.
    EXPECT_EQ(Interstitial(), AdRequestStatus::NONE);
}

TEST_F(DevelopmentMoPubAdManagerTest, RestartAndDestroyStopTheLoadsUnderWay) {
    // An interval of 2 s keeps the loads waiting when Restart and DestroyInterstitialAd are
    // called.
    Configure({2});
    ads.RequestInterstitialAd("int-1");
    ads.RequestRewardedVideo("rv-1");
    ads.Restart();
    EXPECT_EQ(Interstitial(), AdRequestStatus::NONE);
    EXPECT_EQ(Rewarded(), AdRequestStatus::NONE);
    ads.RequestInterstitialAd("int-1");
    ads.DestroyInterstitialAd("int-1");
    // 5 s is well past the 2 s wait, so a routine that had survived would have drawn by now.
    w.StepSeconds(5);
    EXPECT_EQ(listed_->drawn, 0);
    EXPECT_EQ(Interstitial(), AdRequestStatus::NONE);
}

TEST_F(DevelopmentMoPubAdManagerTest, TheOneLineAnswers) {
    // Asked before Configure on purpose: these two answers do not depend on Initialize.
    EXPECT_TRUE(ads.IsSdkInitialized());
    EXPECT_EQ(ads.GetSdkName(), "TestSDK");
    Configure();
    EXPECT_TRUE(ads.GetAvailableRewards("rv-1").empty());
    EXPECT_EQ(ads.interstitialRequestIntervals, std::vector<int>{0});
}

}  // namespace
}  // namespace Development
