/*
 * Drives the development ad manager through its public calls and reads the answers from its events
 * and fields. The fixture turns each interstitial or rewarded result into a line of text in one
 * list, and feeds the manager draws listed by the test, so chance plays no part. Results arrive
 * inside the show call, so the list is compared straight after it and cleared before the next
 * show. The last test does without the fixture and checks which manager the services root hands
 * out.
 */
#include "services/devtwins/ad_manager.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/test_world.h"
#include "services/ads/ad_manager.h"
#include "services/ads/mo_pub_ad_manager_config.h"
#include "services/boot/bramblecast.h"
#include "services/boot/routine_host.h"
#include "services/boot/service_factory.h"
#include "services/devtwins/mo_pub_ad_manager.h"
#include "services/testing/listed_draws.h"

namespace Development {
namespace {

using engine::testing::TestWorld;
using services::testing::ListedDraws;

class DevelopmentAdManagerTest : public ::testing::Test {
protected:
    DevelopmentAdManagerTest() {
        // The tests refill the deque after this point and the manager draws the new numbers, so
        // the deque has to outlive it; being declared before the manager, it does.
        ads.SetDraws(std::make_unique<ListedDraws>(draws));
        ads.OnInterstitialShowEvent.Add([this](const std::string& unit, AdResult result) {
            outcomes.push_back("INT " + unit + " " + ToString(result));
        });
        ads.OnRewardedVideoShowEvent.Add(
            [this](const std::string& unit, const std::string& from, AdResult result) {
                outcomes.push_back("REW " + unit + " " + from + " " + ToString(result));
            });
    }

    TestWorld w{0.1};
    std::deque<int> draws;
    AdManager ads;
    std::vector<std::string> outcomes;
};

TEST_F(DevelopmentAdManagerTest, ARewardedShowClosesForDrawsUpToTenAndRewardsAbove) {
    int closes = 0;
    for (int d = 0; d < 100; ++d) {
        SCOPED_TRACE(d);
        outcomes.clear();
        // One number for each show: round 10 draws 10 and closes, round 11 draws 11 and rewards.
        draws = {d};
        ASSERT_TRUE(ads.HasRewardedVideo("rv"));
        ads.ShowRewardedVideo("rv", "SecondChance");
        // Answered inside the call.
        ASSERT_EQ(outcomes.size(), 1u);
        const bool close = outcomes[0] == "REW rv SecondChance CLOSE";
        EXPECT_EQ(outcomes[0],
                  d <= 10 ? "REW rv SecondChance CLOSE" : "REW rv SecondChance REWARD");
        closes += close;
    }
    // Draws 0 to 10 close, which makes eleven of the hundred; the other 89 reward.
    EXPECT_EQ(closes, 11);
}

TEST_F(DevelopmentAdManagerTest, AnInterstitialClosesAtOnceUnlessDisabled) {
    // The clock stands at about two and a half seconds here and the cycle start reads 2, because
    // the time is kept in whole seconds with the fraction dropped.
    w.StepSeconds(2.55);
    ads.ShowInterstitialAd("int");
    EXPECT_EQ(outcomes, std::vector<std::string>{"INT int CLOSE"});
    EXPECT_EQ(ads.interstitialCycleStartTime, 2);

    outcomes.clear();
    ads.DisableInterstitial();
    EXPECT_FALSE(ads.IsInterstitialReady("int"));
    EXPECT_FALSE(ads.IsInterstitialEnabled());
    w.StepSeconds(2);
    ads.ShowInterstitialAd("int");
    EXPECT_TRUE(outcomes.empty());
    // A show while disabled leaves the cycle start at 2 although two more seconds have passed; the
    // show after enabling moves it to 4.
    EXPECT_EQ(ads.interstitialCycleStartTime, 2);

    ads.EnableInterstitial();
    EXPECT_TRUE(ads.IsInterstitialReady("int"));
    ads.ShowInterstitialAd("int");
    EXPECT_EQ(outcomes, std::vector<std::string>{"INT int CLOSE"});
    EXPECT_EQ(ads.interstitialCycleStartTime, 4);
}

TEST_F(DevelopmentAdManagerTest, TheOneRewardOnOfferIsNotAValidOne) {
    const std::vector<Reward> rewards = ads.GetAvailableRewards("rv");
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].Label, "test");
    EXPECT_EQ(rewards[0].Amount, 0);
    EXPECT_FALSE(rewards[0].IsValid());
}

TEST_F(DevelopmentAdManagerTest, BannerFlagsFollowTheCalls) {
    EXPECT_FALSE(ads.IsBannerReady("b"));
    ads.RequestBanner("b", AdPosition::BottomCenter, MaxAdSize::Width320Height50);
    // The request alone makes the banner ready and shown, with no ShowBanner call before it.
    EXPECT_TRUE(ads.IsBannerReady("b"));
    EXPECT_TRUE(ads.IsBannerShown("b"));
    ads.HideBanner("b");
    EXPECT_FALSE(ads.IsBannerShown("b"));
    ads.ShowBanner("b");
    EXPECT_TRUE(ads.IsBannerShown("b"));
    ads.DestroyBanner("b");
    EXPECT_FALSE(ads.IsBannerReady("b"));
    EXPECT_FALSE(ads.IsBannerShown("b"));
    ads.DisableBanner();
    EXPECT_FALSE(ads.IsBannerEnabled());
    ads.EnableBanner();
    EXPECT_TRUE(ads.IsBannerEnabled());
}

TEST_F(DevelopmentAdManagerTest, ItOnlySwitchesItsMediationTwinAndRelaysItsBannerLoads) {
    RoutineHost* runner = w.MakeWith<RoutineHost>("MopubRoutineRunner");
    MoPubAdManagerConfig settings;
    settings.InterstitialAdUnits.push_back({"i", "int-1"});
    settings.RewardedAdUnits.push_back({"r", "rv-1"});
    settings.BannerAdUnits.push_back({"b", "banner-1"});
    ads.InitializeMoPub(runner, settings, true);
    // The manager's lists hold the unit ids only; the names i, r and b are left behind.
    EXPECT_EQ(ads.interstitialMoPubAdUnits, std::vector<std::string>{"int-1"});
    EXPECT_EQ(ads.rewardedVideoMoPubAdUnits, std::vector<std::string>{"rv-1"});
    EXPECT_EQ(ads.bannerMoPubAdUnits, std::vector<std::string>{"banner-1"});
    EXPECT_TRUE(ads.rewardedRichMediaMoPubAdUnits.empty());

    MoPubAdManager& twin = ads.MoPubAdManager();
    EXPECT_FALSE(twin.isEnabled);
    ads.SetMopubStatus(true);
    EXPECT_TRUE(twin.isEnabled);
    int restarts = 0;
    ads.Restarted.Add([&restarts] { ++restarts; });
    ads.Restart();
    EXPECT_EQ(restarts, 1);
    // Nothing reached the twin's tables: the ad manager sets up no units there.
    EXPECT_TRUE(twin.interstitialAdUnitRequestMapping.empty());
    EXPECT_TRUE(twin.bannerAdUnitRequestMapping.empty());

    std::vector<std::string> loads;
    ads.OnBannerLoadedEvent.Add([&loads](const std::string& unit, float height) {
        loads.push_back(unit + " " + std::to_string(static_cast<int>(height)));
    });
    twin.SetDraws(std::make_unique<ListedDraws>(draws));
    // The twin is set up directly because the manager gave it no units. Its load then comes out of
    // the manager's own event, inside the request, with the height 50 of the 320 by 50 size.
    twin.SetupBanner({"banner-1"});
    twin.RequestBanner("banner-1", AdPosition::BottomCenter, MaxAdSize::Width320Height50);
    EXPECT_EQ(loads, std::vector<std::string>{"banner-1 50"});
}

TEST(DevelopmentAdManagerRoot, ADevelopmentRunsRootBuildsTheTwinAndAProductionRunTheRealOne) {
    for (const bool development : {false, true}) {
        SCOPED_TRACE(development);
        TestWorld w;
        // The choice has to be made before the root is asked for its ad manager, and each round
        // does so in a new world.
        ServiceFactory::UseDevelopmentServices(development);
        IAdManager& ads = Bramblecast::AdManager();
        // A pointer cast to the wrong type gives null instead of throwing, so both checks can run
        // in each round.
        EXPECT_EQ(dynamic_cast<AdManager*>(&ads) != nullptr, development);
        EXPECT_EQ(dynamic_cast<Production::AdManager*>(&ads) != nullptr, !development);
    }
}

}  // namespace
}  // namespace Development
