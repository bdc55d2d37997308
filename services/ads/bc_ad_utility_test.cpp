#include "services/ads/bc_ad_utility.h"

#include <gtest/gtest.h>

#include "engine/testing/test_world.h"
#include "services/boot/bramblecast.h"
#include "services/testing/recording_services.h"

namespace {

using services::testing::RecordingServices;

struct Watched {
    std::string unit, from;
    AdResult result;
};

class BCAdUtilityTest : public ::testing::Test {
protected:
    engine::testing::TestWorld world;
    RecordingServices services;
    std::vector<Watched> watched;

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
    EXPECT_TRUE(watched.empty());

    services.ads().ClearCalls();
    ASSERT_TRUE(services.ads().FinishRewarded(AdResult::CLOSE));
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched[0].from, "NotTheFather");
    EXPECT_EQ(watched[0].result, AdResult::CLOSE);
    // The next ad is asked for after the handlers ran.
    EXPECT_EQ(services.ads().Count("RequestRewardedVideo"), 1);
}

TEST_F(BCAdUtilityTest, WithoutAVideoNothingShowsAndNothingIsReported) {
    services.ads().rewardedReady = false;
    EXPECT_FALSE(BC_AdUtility::HasRewardedVideo());
    EXPECT_FALSE(BC_AdUtility::ShowRewardedAd("3MoreKeys"));
    EXPECT_FALSE(services.ads().FinishRewarded(AdResult::REWARD));
    EXPECT_TRUE(watched.empty());
}

TEST_F(BCAdUtilityTest, InterstitialIgnoresItsTargetAndClosesWithAnEmptyOne) {
    std::vector<std::string> targets;
    BC_AdUtility::OnInterstitialAdWatched.Add([&](const std::string&, const std::string& target,
                                                  AdResult) { targets.push_back(target); });
    EXPECT_TRUE(BC_AdUtility::ShowInterstitialAd("somewhere"));
    EXPECT_EQ(services.ads().Count("ShowInterstitialAd"), 1);
    services.ads().CloseInterstitial();
    EXPECT_EQ(targets, std::vector<std::string>{""});
    EXPECT_EQ(services.ads().Count("RequestInterstitialAd"), 1);

    services.ads().interstitialReady = false;
    EXPECT_FALSE(BC_AdUtility::ShowInterstitialAd(""));
    EXPECT_EQ(services.ads().Count("ShowInterstitialAd"), 2);  // asked all the same; pacing decides
}

TEST_F(BCAdUtilityTest, EmptyUnitListsForwardNothing) {
    Bramblecast::SetMoPubAdManagerConfig({});
    EXPECT_FALSE(BC_AdUtility::ShowInterstitialAd(""));
    EXPECT_FALSE(BC_AdUtility::ShowRewardedAd("x"));
    EXPECT_FALSE(BC_AdUtility::HasRewardedVideo());
    BC_AdUtility::RequestRewardedAd();
    EXPECT_TRUE(services.ads().calls().empty());
}

}  // namespace
