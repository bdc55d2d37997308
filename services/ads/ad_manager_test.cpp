/*
 * Drives the ad manager through a scripted wrapper and recording services, with a test world as
 * its clock. The fixture installs the manager and the tracking recorder in Bramblecast and keeps
 * plain pointers to them for the checks. Tests step the clock, ask for shows and compare the
 * seconds, status and counters that come out. The clock already stands at 0.25 s when a test body
 * starts, which the expected times take into account.
 */
#include "services/ads/ad_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "services/ads/bramblecast_utility_manager.h"
#include "services/ads/mo_pub_ad_manager.h"
#include "services/analytics/analytic_parameters.h"
#include "services/analytics/firebase_user_properties.h"
#include "services/attribution/app_tracking_event.h"
#include "services/attribution/i_app_tracking_manager.h"
#include "services/boot/bramblecast.h"
#include "services/remoteconfig/rc_default_values.h"
#include "services/testing/recording_app_tracking.h"
#include "services/testing/recording_services.h"
#include "services/testing/scripted_wrapper.h"

namespace {

using engine::testing::TestWorld;
using Production::AdManager;

using services::testing::RecordingAppTracking;
using services::testing::ScriptedWrapper;

// The recorder, the wrapper and the manager are owned elsewhere once the constructor has run; the
// pointers here only observe them and hold as long as none is replaced.
class AdManagerTest : public ::testing::Test {
protected:
    AdManagerTest() {
        auto tracking = std::make_unique<RecordingAppTracking>();
        // Taken before the move, which leaves the unique_ptr empty. The wrapper and the manager
        // below are handled the same way.
        tracking_ = tracking.get();
        Bramblecast::SetAppTrackingManager(std::move(tracking));
        auto wrapper = std::make_unique<ScriptedWrapper>();
        wrapper_ = wrapper.get();
        auto manager = std::make_unique<AdManager>(std::move(wrapper));
        ads = manager.get();
        Bramblecast::SetAdManager(std::move(manager));
        // With no gap to wait for, the pacing allows interstitials at once; tests that need a gap
        // set their own.
        RCDefaultValues::set_InterstitialShowGap(0);
        pacing = w.MakeWith<BramblecastUtilityManager>("pacing");
        // One step of 0.25 s, hence the odd amounts in the tests: 4.75 more makes 5 s.
        w.StepFrame();
    }

    // The world is stepped between the two events, so the clock runs on during the pause as it
    // would in the background.
    void Pause(double seconds) {
        Bramblecast::ApplicationPauseStatusChanged().Raise(true);
        w.StepSeconds(seconds);
        Bramblecast::ApplicationPauseStatusChanged().Raise(false);
    }

    // The seconds the last opportunity event of that name carried under `key`; NaN when absent.
    double Seconds(const std::string& event, const std::string& key) {
        const auto* sent = services.analytics().Last(event);
        // NaN equals nothing, not even itself, so a missing event or parameter fails whatever
        // value is expected.
        if (!sent || !sent->parameters) return std::nan("");
        const AnalyticValue* v = sent->parameters->Find(key);
        if (!v) return std::nan("");
        // The value must have been stored as a float; one of another type gives NaN as well.
        const float* f = v->get<float>();
        return f ? *f : std::nan("");
    }
    // The callback list of the last attribution event, as key=value pairs.
    std::vector<std::string> LastAttribution() {
        // The event token comes first, then the pairs. The callback list is flat, key and value in
        // turn, so the loop moves by two and would leave out a last key without its value.
        std::vector<std::string> out;
        if (tracking_->events.empty()) return out;
        const AppTrackingEvent& e = tracking_->events.back();
        out.push_back(e.EventToken());
        if (const auto* list = e.CallbackList())
            for (size_t i = 0; i + 1 < list->size(); i += 2)
                out.push_back((*list)[i] + "=" + (*list)[i + 1]);
        return out;
    }

    // Steps of a quarter second are exact in binary, so sums of them can be compared without a
    // tolerance. The world and the services are members, so they exist before the constructor's
    // body uses them.
    TestWorld w{0.25};
    services::testing::RecordingServices services;
    RecordingAppTracking* tracking_ = nullptr;
    ScriptedWrapper* wrapper_ = nullptr;
    AdManager* ads = nullptr;
    BramblecastUtilityManager* pacing = nullptr;
};

using Strings = std::vector<std::string>;

TEST_F(AdManagerTest, InterstitialOpportunitiesFirstGapAndTooCloseToReport) {
    w.StepSeconds(4.75);  // 5 s since start
    ads->ShowInterstitialAd("int-1");
    EXPECT_DOUBLE_EQ(Seconds("AD_INT_OPP", "first"), 5.0);
    EXPECT_EQ(LastAttribution(), (Strings{"int-opp", "first=5.00", "status=showed"}));
    EXPECT_EQ(services.analytics().Count("AD_INT_EOPP"), 1);
    EXPECT_EQ(wrapper_->Count("ShowInterstitialAd int-1"), 1);
    EXPECT_EQ(FirebaseUserProperties::BC_count_INT(), "1");

    // Within 1 s: shown, but not reported and the stored time stays.
    w.StepSeconds(0.5);
    // 5.5 s is within 1 s of the report at 5, so the opportunity count stays at 1, while
    // AD_INT_EOPP and the show itself go up to 2.
    ads->ShowInterstitialAd("int-1");
    EXPECT_EQ(services.analytics().Count("AD_INT_OPP"), 1);
    EXPECT_EQ(tracking_->events.size(), 1u);
    EXPECT_EQ(services.analytics().Count("AD_INT_EOPP"), 2);
    EXPECT_EQ(wrapper_->Count("ShowInterstitialAd"), 2);

    w.StepSeconds(1.5);  // 2 s after the reported one
    wrapper_->interstitialReady = false;
    ads->ShowInterstitialAd("int-1");
    // The clock stands at 7 and the last report was at 5. Had the unreported request at 5.5 moved
    // the stored time, this would be 1.5.
    EXPECT_DOUBLE_EQ(Seconds("AD_INT_OPP", "gap"), 2.0);
    EXPECT_EQ(LastAttribution(), (Strings{"int-opp", "gap=2.00", "status=notFilled"}));
    // Still 2: the wrapper is not asked to show an ad that is not loaded.
    EXPECT_EQ(wrapper_->Count("ShowInterstitialAd"), 2);
}

TEST_F(AdManagerTest, BeforeTheShowGapEveryRequestIsGapNotReachedAndShowsNothing) {
    RCDefaultValues::set_InterstitialShowGap(30);
    ads->Restart();  // the pacing counts the new gap from 0
    // A loaded ad and a missing one must give the same status, because the gap is judged before
    // the fill.
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready);
        wrapper_->interstitialReady = ready;
        // Longer than the 1 s reporting limit, so both requests are reported; the 4 s in all stay
        // well under the gap of 30.
        w.StepSeconds(2);
        ads->ShowInterstitialAd("int-1");
        EXPECT_EQ(LastAttribution().back(), "status=gapNotReached");
    }
    EXPECT_EQ(services.analytics().Count("AD_INT_OPP"), 2);
    EXPECT_EQ(services.analytics().Count("AD_INT_EOPP"), 0);
    EXPECT_EQ(wrapper_->Count("ShowInterstitialAd"), 0);
}

TEST_F(AdManagerTest, DisabledInterstitialsReportNothingAndAreNeverReady) {
    // Far enough from the start for an opportunity to be reported, so its absence below is due to
    // the disabled mark.
    w.StepSeconds(3);
    ads->DisableInterstitial();
    EXPECT_FALSE(ads->IsInterstitialEnabled());
    EXPECT_FALSE(ads->IsInterstitialReady("int-1"));
    ads->ShowInterstitialAd("int-1");
    EXPECT_EQ(services.analytics().Count("AD_INT_OPP"), 0);
    EXPECT_EQ(services.analytics().Count("AD_INT_EOPP"), 0);
    EXPECT_TRUE(tracking_->events.empty());

    ads->EnableInterstitial();
    EXPECT_TRUE(ads->IsInterstitialReady("int-1"));
    // The wrapper must be told of both changes, not just the manager's own mark.
    EXPECT_EQ(wrapper_->Count("DisableInterstitialAd"), 1);
    EXPECT_EQ(wrapper_->Count("EnableInterstitialAd"), 1);
}

TEST_F(AdManagerTest, RewardedWithoutAFillReportsNotFilledWithItsPlacement) {
    w.StepSeconds(2.75);
    wrapper_->rewardedReady = false;
    ads->ShowRewardedVideo("rv-1", "IDFather");
    // 0.25 s from the fixture and 2.75 s here.
    EXPECT_DOUBLE_EQ(Seconds("AD_REW_OPP", "first"), 3.0);
    const auto* sent = services.analytics().Last("AD_REW_OPP");
    ASSERT_TRUE(sent && sent->parameters);
    ASSERT_TRUE(sent->parameters->Find("from"));
    EXPECT_EQ(sent->parameters->Find("from")->ToString(), "IDFather");
    EXPECT_EQ(LastAttribution(), (Strings{"rew-opp", "first=3.00", "status=notFilled"}));
    EXPECT_EQ(wrapper_->Count("ShowRewardedVideo"), 0);

    wrapper_->rewardedReady = true;
    w.StepSeconds(2);
    ads->ShowRewardedVideo("rv-1", "IDFather");
    EXPECT_EQ(wrapper_->Count("ShowRewardedVideo rv-1 IDFather"), 1);
    // Only the second request counts; the first had nothing loaded and was never passed to the
    // wrapper.
    EXPECT_EQ(FirebaseUserProperties::BC_count_RV(), "1");
}

TEST_F(AdManagerTest, ShownCountersGrowOnlyForShowsThatStarted) {
    w.StepSeconds(2);
    // The ads are loaded, but the wrapper answers that the show did not start.
    wrapper_->showStarts = false;
    ads->ShowInterstitialAd("int-1");
    ads->ShowRewardedVideo("rv-1", "x");
    // "Show" matches both calls, so each format did ask the wrapper before its counter was left
    // alone.
    EXPECT_EQ(wrapper_->Count("Show"), 2);
    EXPECT_EQ(FirebaseUserProperties::BC_count_INT(), "0");
    EXPECT_EQ(FirebaseUserProperties::BC_count_RV(), "0");
}

TEST_F(AdManagerTest, BannerLoadIsRelayedBeforeTheBannerCounterGrows) {
    std::string countSeen;
    float heightSeen = 0;
    ads->OnBannerLoadedEvent.Add([&](const std::string&, float height) {
        // Read inside the handler to catch the order: the count must still be "0" here and "1"
        // once the raise has returned.
        countSeen = FirebaseUserProperties::BC_count_Banner();
        heightSeen = height;
    });
    wrapper_->OnBannerLoadedEvent().Raise("banner-1", 50.0f);
    EXPECT_EQ(countSeen, "0");
    EXPECT_FLOAT_EQ(heightSeen, 50.0f);
    EXPECT_EQ(FirebaseUserProperties::BC_count_Banner(), "1");
}

TEST_F(AdManagerTest, RestartInitialisesWithTheFirstUnitAndTheStoredConsent) {
    struct Case {
        MoPubAdManagerConfig settings;
        std::string initialize;  // empty: the wrapper is not initialised
    };
    // Only the ids differ between units; the first field is the same filler for each.
    auto units = [](std::vector<std::string> ids) {
        std::vector<AdInfo> out;
        for (auto& id : ids) out.push_back({"unit", id});
        return out;
    };
    MoPubAdManagerConfig all;
    all.InterstitialAdUnits = units({"int-1", "int-2"});
    all.RewardedAdUnits = units({"rv-1"});
    MoPubAdManagerConfig bannerOnly;
    bannerOnly.BannerAdUnits = units({"banner-1"});
    MoPubAdManagerConfig richOnly;
    richOnly.RichMediaAdUnits = units({"rich-1"});
    // `all` has two interstitials and a rewarded unit, yet only "int-1" starts the wrapper. The
    // next two show that a later list is used when those before it are empty, and the last that
    // empty settings start nothing.
    const Case cases[] = {{all, "Initialize int-1 consent"},
                          {bannerOnly, "Initialize banner-1 consent"},
                          {richOnly, "Initialize rich-1 consent"},
                          {MoPubAdManagerConfig{}, ""}};
    engine::PlayerPrefs::SetInt("BC_GDPR_CONSENT", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initialize);
        Bramblecast::SetMoPubAdManagerConfig(c.settings);
        // Drops the calls of the round before, so the list compared below holds this restart
        // alone.
        wrapper_->calls.clear();
        int restarted = 0;
        auto token = ads->Restarted.Add([&] { ++restarted; });
        ads->Restart();
        // The handler refers to `restarted`, which ends with this round, so it must not stay
        // registered.
        ads->Restarted.Remove(token);
        Strings expected{"Restart"};
        if (!c.initialize.empty()) expected.push_back(c.initialize);
        for (const char* setup :
             {"SetupInterstitial ", "SetupRewardedVideo ", "SetupBanner ", "SetupRichMedia "})
            expected.push_back(setup);
        // Counted from the end because the Initialize entry may be missing, while the four setups
        // are always the last ones. For `all` this makes "SetupInterstitial 2",
        // "SetupRewardedVideo 1" and 0 for the other two.
        expected[expected.size() - 4] += std::to_string(c.settings.InterstitialAdUnits.size());
        expected[expected.size() - 3] += std::to_string(c.settings.RewardedAdUnits.size());
        expected[expected.size() - 2] += std::to_string(c.settings.BannerAdUnits.size());
        expected[expected.size() - 1] += std::to_string(c.settings.RichMediaAdUnits.size());
        Strings made;
        // The pacing's first requests follow a restart; they are its own subject.
        for (auto& call : wrapper_->calls)
            if (call.rfind("Request", 0) != 0) made.push_back(call);
        // The order counts as well: the wrapper restarts, is initialised and then gets its setups.
        EXPECT_EQ(made, expected);
        EXPECT_EQ(restarted, 1);
    }
    // The last case had no units, so the ids of the first one must be gone: each restart replaces
    // the lists.
    EXPECT_EQ(ads->interstitialMoPubAdUnits, Strings{});

    // Nothing stored yet is no decision: the ads start non-personalised.
    const std::pair<std::optional<int>, const char*> stored[] = {
        {0, "Initialize int-1 no-consent"},
        {std::nullopt, "Initialize int-1 no-consent"},
        {1, "Initialize int-1 consent"}};
    // Back to settings with units, since without one Initialize would not be called and the
    // consent could not be seen.
    Bramblecast::SetMoPubAdManagerConfig(all);
    for (const auto& [value, expected] : stored) {
        SCOPED_TRACE(expected);
        if (value)
            engine::PlayerPrefs::SetInt("BC_GDPR_CONSENT", *value);
        else
            engine::PlayerPrefs::DeleteKey("BC_GDPR_CONSENT");
        wrapper_->calls.clear();
        ads->Restart();
        // Entry 0 is "Restart", so entry 1 is the Initialize call with its consent.
        EXPECT_EQ(wrapper_->calls.at(1), expected);
    }
    EXPECT_EQ(ads->interstitialMoPubAdUnits, (Strings{"int-1", "int-2"}));
}

TEST_F(AdManagerTest, GapSecondsLeaveOutOnlyTheBackgroundSinceTheFormatsLastReport) {
    w.StepSeconds(1.75);  // 2 s
    Pause(100);           // 102 s, 100 s of it in the background
    ads->ShowInterstitialAd("int-1");
    // The clock reads 102 and 100 s of that were background, which leaves 2.
    EXPECT_DOUBLE_EQ(Seconds("AD_INT_OPP", "first"), 2.0);

    w.StepSeconds(10);
    ads->ShowInterstitialAd("int-1");
    // From 102 to 112 with no new background. Taking off the whole total again would give -90.
    EXPECT_DOUBLE_EQ(Seconds("AD_INT_OPP", "gap"), 10.0);

    w.StepSeconds(5);
    Pause(40);
    w.StepSeconds(5);
    ads->ShowInterstitialAd("int-1");
    // The clock is at 162 and the last report was at 112: 50 s, less the 40 s paused since then.
    // The 100 s of the first pause were settled by the earlier report.
    EXPECT_DOUBLE_EQ(Seconds("AD_INT_OPP", "gap"), 10.0);
    // The rewarded format's first report keeps all background time so far.
    ads->ShowRewardedVideo("rv-1", "x");
    // The interstitial reports did not touch this format's last time, so it still counts from the
    // start: 22 s.
    EXPECT_DOUBLE_EQ(Seconds("AD_REW_OPP", "first"), 162.0 - 140.0);
    EXPECT_FLOAT_EQ(ads->_totalBackgroundTime, 140.0f);
}

TEST_F(AdManagerTest, AResumeWithoutItsPauseAddsNoBackgroundTime) {
    w.StepSeconds(20);
    // No pause came before it. Measured from the counter's start value of 0, it would add all
    // 20.25 s.
    Bramblecast::ApplicationPauseStatusChanged().Raise(false);
    EXPECT_FLOAT_EQ(ads->_totalBackgroundTime, 0.0f);
    Pause(3);
    // The counter now holds the 3 s of the last stay. Taken for a start time at 23.25 s, it would
    // add another 20.25.
    Bramblecast::ApplicationPauseStatusChanged().Raise(false);
    EXPECT_FLOAT_EQ(ads->_totalBackgroundTime, 3.0f);
}

}  // namespace
