#include "services/remoteconfig/rc_client_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/fake_http_client.h"
#include "engine/testing/test_world.h"
#include "sdk/attribution/attribution.h"
#include "sdk/records/service_records.h"
#include "sdk/remoteconfig/remote_config.h"
#include "services/analytics/firebase_user_properties.h"
#include "services/attribution/bc_app_tracking_analytic_utility.h"
#include "services/boot/bramblecast.h"
#include "services/location/ip_location.h"
#include "services/remoteconfig/abtr_config_utilities.h"
#include "services/remoteconfig/rc_default_values.h"
#include "services/remoteconfig/rc_manager.h"
#include "services/testing/boot_fixture.h"
#include "services/testing/recording_app_tracking.h"
#include "services/testing/recording_services.h"

namespace {

using engine::testing::ExpectError;
using engine::testing::Reply;
using Ints = std::vector<int>;

// Each list starts with a known authored id, so a test can tell a replaced unit from one left
// alone. The configuration, tracking manager and token must be in place before a test applies
// anything.
class RCClientSetupTest : public ::testing::Test {
protected:
    RCClientSetupTest() {
        MoPubAdManagerConfig units;
        // The second interstitial unit is there to show that a replacement touches unit 0 only.
        units.InterstitialAdUnits = {{"Interstitial", "int-authored"}, {"Second", "int-2"}};
        units.RewardedAdUnits = {{"Rewarded", "rv-authored"}};
        units.BannerAdUnits = {{"Banner", "banner-authored"}};
        Bramblecast::SetMoPubAdManagerConfig(units);
        auto tracking = std::make_unique<services::testing::RecordingAppTracking>();
        // The raw pointer is taken before the move, since `tracking` is null afterwards; from then
        // on Bramblecast owns the object.
        tracking_ = tracking.get();
        Bramblecast::SetAppTrackingManager(std::move(tracking));
        BC_AppTrackingConfig tokens;
        tokens.RemoteConfigToken = "rc-token";
        BC_AppTrackingAnalyticUtility::UseConfig(tokens);
    }
    // Flattens the recorded ad calls into one text each, the operation followed by its unit text
    // when there is one, as in "SetMopubStatus true". Comparing the whole list checks order and
    // absence of extra calls at once.
    std::vector<std::string> Ops() {
        std::vector<std::string> out;
        for (auto& c : services.ads().calls())
            out.push_back(c.op + (c.unit.empty() ? "" : " " + c.unit));
        return out;
    }

    engine::testing::TestWorld w;
    services::testing::RecordingServices services;
    services::testing::RecordingAppTracking* tracking_ = nullptr;
    RCClientSetup setup;
};

// Passing no configuration makes each key take its default, and the authored ad-unit ids stay.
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
    // As a start-up apply it must leave all three reporting channels silent: the event, the
    // attribution and the user properties.
    EXPECT_EQ(services.analytics().Count("ConfigTag"), 0);
    EXPECT_TRUE(tracking_->events.empty());
    EXPECT_TRUE(services.analytics().userProperties.empty());
}

TEST_F(RCClientSetupTest, ALaterApplyReportsTheConfigurationInUseBeforeTheRestart) {
    // Starts at -1 so that a restart that never happens is distinct from one that happens before
    // the report, which would give 0.
    int reportsAtRestart = -1;
    services.ads().Restarted.Add(
        [&] { reportsAtRestart = services.analytics().Count("ConfigTag"); });
    // The map's "ConfigID" is not what gets reported; the ids come from RCManager, so the checks
    // compare with its values and not with "B".
    RCConfiguration config{{"ConfigID", "B"}};
    setup.ApplyConfiguration(false, &config);

    EXPECT_EQ(FirebaseUserProperties::BC_ConfigInCache(), RCManager::InCacheConfigId());
    EXPECT_EQ(FirebaseUserProperties::BC_ConfigApplied(), RCManager::UsingConfigId());

    // Without the game's progress and without a funnel copy.
    EXPECT_EQ(services.analytics().Names(), std::vector<std::string>{"ConfigTag"});
    const auto* tag = services.analytics().Last("ConfigTag");
    ASSERT_TRUE(tag && tag->parameters);
    const AnalyticParameters& p = *tag->parameters;
    EXPECT_EQ(p.size(), 3u);
    // Asserted before the lookups below, which use the found pointers without a check.
    ASSERT_TRUE(p.Find("InCacheConfig") && p.Find("AppliedConfig") && p.Find("CountryCode"));
    EXPECT_EQ(p.Find("InCacheConfig")->ToString(), RCManager::InCacheConfigId());
    EXPECT_EQ(p.Find("AppliedConfig")->ToString(), RCManager::UsingConfigId());
    EXPECT_EQ(p.Find("CountryCode")->ToString(),
              Vantorix::Bramblecast::IPLocation::IPLocation::Data().Country);

    ASSERT_EQ(tracking_->events.size(), 1u);
    const AppTrackingEvent& attribution = tracking_->events[0];
    EXPECT_EQ(attribution.EventToken(), "rc-token");
    // The flag recorded for the event at the same index; the report passes false.
    EXPECT_FALSE(tracking_->traced[0]);
    ASSERT_NE(attribution.CallbackList(), nullptr);
    // The pairs arrive as one flat list, each key followed by its value.
    EXPECT_EQ(*attribution.CallbackList(),
              (std::vector<std::string>{"CT", RCManager::UsingConfigId(), "AV",
                                        engine::Application::version()}));
    EXPECT_EQ(reportsAtRestart, 1);
}

// "5,x,20" keeps its length with 0 in the middle, so the good entries do not shift. "1, -2" shows
// that a blank after the comma and a negative number are both accepted.
TEST_F(RCClientSetupTest, AMalformedGapEntryIsLoggedAndReadsZero) {
    ExpectError parse("[CSVToIntegerArray] Comma Separated Values are not in a valid format!");
    RCConfiguration config{{"InterstitialRequestGaps", "5,x,20"}, {"RewardedRequestGaps", "1, -2"}};
    setup.ApplyConfiguration(false, &config);
    EXPECT_EQ(services.ads().interstitialIntervals, (Ints{5, 0, 20}));
    EXPECT_EQ(services.ads().rewardedIntervals, (Ints{1, -2}));
    // One bad piece, one log line: the second list parses completely and adds none.
    EXPECT_EQ(w.log().Count("Comma Separated Values are not in a valid format!"), 1);
}

// Three cases in one configuration: a new id, a present but empty id that leaves "rv-authored" in
// place, and a new id for another list.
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

// With no unit 0 to carry the id, the list must stay empty; no unit is created for it.
TEST_F(RCClientSetupTest, AReplacementForAnEmptyListIsLoggedAndIgnored) {
    Bramblecast::MoPubAdManagerConfig().RewardedAdUnits.clear();
    RCConfiguration config{{"AU_R", "rv-remote"}};
    setup.ApplyConfiguration(false, &config);
    EXPECT_TRUE(Bramblecast::MoPubAdManagerConfig().RewardedAdUnits.empty());
    EXPECT_EQ(w.log().Count("AU_R for an empty ad-unit list is ignored"), 1);
}

// The second configuration lacks the gap key, so the gap falls back to its current value, 45, and
// not to the 30 the run began with.
TEST_F(RCClientSetupTest, AnAppliedShowGapStaysUntilAnotherConfigurationSetsIt) {
    RCConfiguration with{{"InterstitialShowGap", "45"}, {"IsMopubEnabled", "false"}};
    setup.ApplyConfiguration(false, &with);
    EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 45);
    // Index 2 is SetMopubStatus, which follows the two parameter calls of the first apply.
    EXPECT_EQ(services.ads().calls()[2].unit, "false");
    RCConfiguration without{{"ConfigID", "B"}};
    setup.ApplyConfiguration(false, &without);
    EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 45);
    // Each apply restarts the ad layer, whether or not the configuration changed a value.
    EXPECT_EQ(services.ads().Count("Restart"), 2);
}

// The real start-up on a first run: the boot scene, the remote-configuration manager and a
// scripted server, and what the apply after the start-up fetch reports.
class RCClientSetupAfterTheFetchTest : public services::testing::BootFixture {
protected:
    // These settings are made before LoadBoot, so the start-up already runs with them.
    RCClientSetupAfterTheFetchTest() {
        sdk::RemoteConfig::Settings().endpoint = "http://127.0.0.1:9/config";
        sdk::Attribution::Settings().advertisingIdDelay = sdk::Delay::Frames(1);
        StandInMiniGameHost();
    }
    // Steps until the first request is out and leaves it unanswered. The limit of 120 frames ends
    // the loop if no request comes, so a broken start-up fails in a later check and does not hang
    // the run.
    void BootUntilFetch() {
        LoadBoot();
        for (int i = 0; i < 120 && http.sent().empty(); ++i) world.StepFrame();
    }
    // The one "ConfigTag" sent, as (InCacheConfig, AppliedConfig).
    std::pair<std::string, std::string> Tag() {
        // A count other than one is recorded as a failure but does not stop the helper, so the
        // pair below is still compared.
        EXPECT_EQ(services.analytics().Count("ConfigTag"), 1);
        const auto* tag = services.analytics().Last("ConfigTag");
        // Returns two empty ids when the event or its parameters are missing, which avoids a null
        // access and fails the caller's comparison.
        if (!tag || !tag->parameters) return {};
        const AnalyticParameters& p = *tag->parameters;
        return {p.Find("InCacheConfig")->ToString(), p.Find("AppliedConfig")->ToString()};
    }
    // The remote-configuration attribution events the stand-in received, as their "CT".
    std::vector<std::string> AttributionCTs() {
        std::vector<std::string> out;
        for (auto& r : sdk::ServiceRecords::Calls("attribution", "Event"))
            if (r["args"]["token"] == "rcfg5t")
                out.push_back(r["args"]["callbackParameters"].value("CT", ""));
        return out;
    }

    services::testing::RecordingServices services;
    engine::testing::FakeHttpClient http;
};

// On a first run the cached id reads "FirstTime". The answer comes before the deadline, so only
// the applied id changes, to the "cfg-9" of the reply.
TEST_F(RCClientSetupAfterTheFetchTest, AFetchInTimeIsTaggedWithFirstTimeAndItsConfigId) {
    BootUntilFetch();
    EXPECT_EQ(services.analytics().Count("ConfigTag"), 0) << "the start-up apply reports nothing";
    ASSERT_TRUE(
        http.AnswerOldest(Reply(R"({"assignmentId": "a-1", "configs": {"ConfigID": "cfg-9"}})")));
    StepUntilMainBuilt();
    EXPECT_EQ(Tag(), (std::pair<std::string, std::string>{"FirstTime", "cfg-9"}));
    EXPECT_EQ(FirebaseUserProperties::BC_ConfigInCache(), "FirstTime");
    EXPECT_EQ(FirebaseUserProperties::BC_ConfigApplied(), "cfg-9");
    EXPECT_EQ(AttributionCTs(), std::vector<std::string>{"cfg-9"});
}

// The request is never answered, so the main scene is reached through the deadline. The report is
// still sent once, with the applied id equal to the cached one.
TEST_F(RCClientSetupAfterTheFetchTest, WhenTheDeadlinePassesFirstBothIdsAreFirstTime) {
    BootUntilFetch();
    StepUntilMainBuilt();
    EXPECT_EQ(Tag(), (std::pair<std::string, std::string>{"FirstTime", "FirstTime"}));
    EXPECT_EQ(AttributionCTs(), std::vector<std::string>{"FirstTime"});
}

TEST(ABTRConfigUtilities, ListsParseAndPrint) {
    using U = ABTRConfig::Utilities;
    EXPECT_EQ(U::ElementsToString(Ints{1, 2, 3}), "[1, 2, 3]");
    EXPECT_EQ(U::ElementsToString(Ints{}), "[]");
    // -9000000000 lies outside the 32-bit range, so it shows that the long list is not narrowed to
    // int; the leading blank is trimmed.
    EXPECT_EQ(U::CSVToLongArray(" 7, -9000000000"), (std::vector<int64_t>{7, -9000000000}));
    // "False" with a capital shows that letter case is ignored.
    EXPECT_EQ(U::CSVToBoolArray("true,False"), (std::vector<bool>{true, false}));
    EXPECT_EQ(U::CSVToFloatArray("0.5,2"), (std::vector<float>{0.5f, 2.0f}));
    // The comma in "b,c" stays because the split needs a quote on both sides of it.
    EXPECT_EQ(U::CSVToStringArray("\"a\",\"b,c\",\"d\""),
              (std::vector<std::string>{"a", "b,c", "d"}));
}

}  // namespace
