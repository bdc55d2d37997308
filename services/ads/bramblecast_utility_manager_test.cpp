#include "services/ads/bramblecast_utility_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/testing/test_world.h"
#include "services/ads/bc_ad_utility.h"
#include "services/boot/bramblecast.h"
#include "services/remoteconfig/rc_default_values.h"
#include "services/testing/recording_services.h"

namespace {

using engine::testing::TestWorld;

class PacingTest : public ::testing::Test {
protected:
    void Make(int gap) {
        RCDefaultValues::set_InterstitialShowGap(gap);
        pacing = w.MakeWith<BramblecastUtilityManager>("utility");
        w.StepFrame();
    }
    bool CanShow() { return pacing->CanShowInterstitial(); }

    TestWorld w{0.25};
    services::testing::RecordingServices services;
    BramblecastUtilityManager* pacing = nullptr;
};

TEST_F(PacingTest, NoInterstitialDuringTheFirstSecondNorWithinOneAfterARewardedClose) {
    Make(0);
    EXPECT_EQ(pacing->gameObject()->name(), "BramblecastUtilityManager");
    EXPECT_FALSE(CanShow());  // 0.25 s
    w.StepSeconds(0.75);      // 1.0 s: not more than 1 s yet
    EXPECT_FALSE(CanShow());
    w.StepFrame();
    EXPECT_TRUE(CanShow());

    // Any result and placement counts as the close.
    BC_AdUtility::ShowRewardedAd("Chest");
    services.ads().FinishRewarded(AdResult::ERROR);
    w.StepSeconds(1.0);
    EXPECT_FALSE(CanShow());
    w.StepFrame();
    EXPECT_TRUE(CanShow());
    // With a gap of 0 the timer never runs.
    EXPECT_FLOAT_EQ(pacing->interstitalWaitTimer, 0.0f);
}

TEST_F(PacingTest, AGapHoldsInterstitialsBackUntilItsFrameTimeHasPassed) {
    Make(30);
    // The frame of the start counts twice: once at the start, once at its end.
    w.StepSeconds(29.25);  // 29.75 s counted
    EXPECT_FALSE(CanShow());
    w.StepFrame();
    EXPECT_TRUE(CanShow());

    // An interstitial that closes while the gap has passed starts it again.
    BC_AdUtility::ShowInterstitialAd("");
    services.ads().CloseInterstitial(AdResult::ERROR);
    EXPECT_FLOAT_EQ(pacing->interstitalWaitTimer, 0.0f);
    EXPECT_FALSE(CanShow());
    w.StepSeconds(10);
    // One closing before the gap has passed leaves the timer running.
    services.ads().CloseInterstitial(AdResult::CLOSE);
    EXPECT_FLOAT_EQ(pacing->interstitalWaitTimer, 10.0f);

    // A configuration apply restarts the ad layer and so the timer.
    Bramblecast::AdManager().Restart();
    EXPECT_FLOAT_EQ(pacing->interstitalWaitTimer, 0.25f);
}

TEST_F(PacingTest, AtTheCeilingTheTimerDropsBackToTheGap) {
    Make(30);
    w.set_dt(1.0);
    w.StepSeconds(9998);
    EXPECT_FLOAT_EQ(pacing->interstitalWaitTimer, 9998.5f);
    w.StepFrame();
    EXPECT_FLOAT_EQ(pacing->interstitalWaitTimer, 30.0f);
    w.StepFrame();
    EXPECT_FLOAT_EQ(pacing->interstitalWaitTimer, 31.0f);
}

TEST_F(PacingTest, FirstRequestsWaitForTheMediationServiceThenBannerRewardedInterstitial) {
    services.ads().sdkInitialized = false;
    Make(30);
    w.StepFrames(3);
    EXPECT_EQ(services.ads().Count("RequestBanner"), 0);
    services.ads().ClearCalls();
    services.ads().sdkInitialized = true;
    w.StepFrame();
    std::vector<std::string> ops;
    for (auto& c : services.ads().calls()) ops.push_back(c.op);
    EXPECT_EQ(ops, (std::vector<std::string>{"RequestBanner", "RequestRewardedVideo",
                                             "RequestInterstitialAd"}));
    EXPECT_FALSE(pacing->_initialRequestRoutine.IsRunning());
}

TEST_F(PacingTest, ClosesReachTheFacadeOnceAndASecondComponentRemovesItself) {
    Make(0);
    std::vector<std::string> watched;
    BC_AdUtility::OnRewardedAdWatched.Add(
        [&](const std::string&, const std::string& from, AdResult) { watched.push_back(from); });
    BC_AdUtility::OnInterstitialAdWatched.Add(
        [&](const std::string&, const std::string&, AdResult) { watched.push_back("int"); });

    engine::Ref<engine::GameObject> second = w.Make("second");
    second->AddComponent<BramblecastUtilityManager>();
    w.StepFrame();
    EXPECT_FALSE(second.get());  // destroyed at the end of the frame
    EXPECT_EQ(BramblecastUtilityManager::Instance(), pacing);

    BC_AdUtility::ShowRewardedAd("IDFather");
    services.ads().FinishRewarded(AdResult::REWARD);
    BC_AdUtility::ShowInterstitialAd("");
    services.ads().CloseInterstitial();
    EXPECT_EQ(watched, (std::vector<std::string>{"IDFather", "int"}));
}

}  // namespace
