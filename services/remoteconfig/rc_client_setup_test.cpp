#include "services/remoteconfig/rc_client_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "services/boot/bramblecast.h"
#include "services/remoteconfig/abtr_config_utilities.h"
#include "services/remoteconfig/rc_default_values.h"
#include "services/testing/recording_services.h"

namespace {

using engine::testing::ExpectError;
using Ints = std::vector<int>;

class RCClientSetupTest : public ::testing::Test {
protected:
    RCClientSetupTest() {
        MoPubAdManagerConfig units;
        units.InterstitialAdUnits = {{"Interstitial", "int-authored"}, {"Second", "int-2"}};
        units.RewardedAdUnits = {{"Rewarded", "rv-authored"}};
        units.BannerAdUnits = {{"Banner", "banner-authored"}};
        Bramblecast::SetMoPubAdManagerConfig(units);
    }
    std::vector<std::string> Ops() {
        std::vector<std::string> out;
        for (auto& c : services.ads().calls())
            out.push_back(c.op + (c.unit.empty() ? "" : " " + c.unit));
        return out;
    }

    engine::testing::TestWorld w;
    services::testing::RecordingServices services;
    RCClientSetup setup;
};

TEST_F(RCClientSetupTest, WithoutAConfigurationTheDefaultsApplyAndTheAdLayerRestarts) {
    setup.ApplyConfiguration(true);
    EXPECT_EQ(services.ads().interstitialIntervals, (Ints{6, 16, 36, 61}));
    EXPECT_EQ(services.ads().rewardedIntervals, (Ints{6, 16, 36, 61}));
    EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 30);
    EXPECT_EQ(Ops(),
              (std::vector<std::string>{"SetInterstitialParameters", "SetRewardedVideoParameters",
                                        "SetMopubStatus true", "Restart"}));
    auto& units = Bramblecast::MoPubAdManagerConfig();
    EXPECT_EQ(units.InterstitialAdUnits[0].id, "int-authored");
    EXPECT_EQ(units.RewardedAdUnits[0].id, "rv-authored");
    EXPECT_EQ(units.BannerAdUnits[0].id, "banner-authored");
    EXPECT_EQ(services.analytics().Count("ConfigTag"), 0);
}

TEST_F(RCClientSetupTest, AMalformedGapEntryIsLoggedAndReadsZero) {
    ExpectError parse("[CSVToIntegerArray] Comma Separated Values are not in a valid format!");
    RCConfiguration config{{"InterstitialRequestGaps", "5,x,20"}, {"RewardedRequestGaps", "1, -2"}};
    setup.ApplyConfiguration(false, &config);
    EXPECT_EQ(services.ads().interstitialIntervals, (Ints{5, 0, 20}));
    EXPECT_EQ(services.ads().rewardedIntervals, (Ints{1, -2}));
    EXPECT_EQ(w.log().Count("Comma Separated Values are not in a valid format!"), 1);
}

TEST_F(RCClientSetupTest, ReplacementIdsGoToUnitZeroKeepingItsName) {
    RCConfiguration config{{"AU_I", "int-remote"}, {"AU_R", ""}, {"AU_B", "banner-remote"}};
    setup.ApplyConfiguration(false, &config);
    auto& units = Bramblecast::MoPubAdManagerConfig();
    EXPECT_EQ(units.InterstitialAdUnits[0].name, "Interstitial");
    EXPECT_EQ(units.InterstitialAdUnits[0].id, "int-remote");
    EXPECT_EQ(units.InterstitialAdUnits[1].id, "int-2");
    EXPECT_EQ(units.RewardedAdUnits[0].id, "rv-authored");
    EXPECT_EQ(units.BannerAdUnits[0].name, "Banner");
    EXPECT_EQ(units.BannerAdUnits[0].id, "banner-remote");
    // The restart reads the units afresh.
    EXPECT_EQ(Ops().back(), "Restart");
}

TEST_F(RCClientSetupTest, AReplacementForAnEmptyListIsLoggedAndIgnored) {
    Bramblecast::MoPubAdManagerConfig().RewardedAdUnits.clear();
    RCConfiguration config{{"AU_R", "rv-remote"}};
    setup.ApplyConfiguration(false, &config);
    EXPECT_TRUE(Bramblecast::MoPubAdManagerConfig().RewardedAdUnits.empty());
    EXPECT_EQ(w.log().Count("AU_R for an empty ad-unit list is ignored"), 1);
}

TEST_F(RCClientSetupTest, AnAppliedShowGapStaysUntilAnotherConfigurationSetsIt) {
    RCConfiguration with{{"InterstitialShowGap", "45"}, {"IsMopubEnabled", "false"}};
    setup.ApplyConfiguration(false, &with);
    EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 45);
    EXPECT_EQ(services.ads().calls()[2].unit, "false");
    RCConfiguration without{{"ConfigID", "B"}};
    setup.ApplyConfiguration(false, &without);
    EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 45);
    EXPECT_EQ(services.ads().Count("Restart"), 2);
}

TEST(ABTRConfigUtilities, ListsParseAndPrint) {
    using U = ABTRConfig::Utilities;
    EXPECT_EQ(U::ElementsToString(Ints{1, 2, 3}), "[1, 2, 3]");
    EXPECT_EQ(U::ElementsToString(Ints{}), "[]");
    EXPECT_EQ(U::CSVToLongArray(" 7, -9000000000"), (std::vector<int64_t>{7, -9000000000}));
    EXPECT_EQ(U::CSVToBoolArray("true,False"), (std::vector<bool>{true, false}));
    EXPECT_EQ(U::CSVToFloatArray("0.5,2"), (std::vector<float>{0.5f, 2.0f}));
    EXPECT_EQ(U::CSVToStringArray("\"a\",\"b,c\",\"d\""),
              (std::vector<std::string>{"a", "b,c", "d"}));
}

}  // namespace
