/*
 * Drives Mediation through a simulated world. Each test builds a TestWorld, writes a script into
 * Mediation::Settings(), makes the calls under test, steps frames or seconds, and then looks at
 * what arrived. Heard subscribes to the events and turns each callback into one line of text, so
 * order, unit id and details are checked in a single list comparison. The world has to exist
 * before Mediation is touched, because callbacks and scripts last no longer than it does; table
 * tests build a new one per case to start from clean settings.
 */
#include "sdk/mediation/mediation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "sdk/core/service_settings.h"
#include "sdk/records/service_records.h"

namespace sdk {
namespace {

using engine::testing::TestWorld;

// Every callback the library delivered, as "Callback unit [details]", in order.
class Heard {
public:
    // The handlers hold a raw `this` and are not removed again, so a Heard must stay at one
    // address for as long as callbacks can arrive. Do not copy it or return it from a helper.
    Heard() {
        auto& e = Mediation::Events();
        // Builds a handler for callbacks that carry just a unit id. It keeps the `name` pointer
        // and not a copy of the text, which works because the names passed in are string literals.
        auto one = [this](const char* name) {
            return [this, name](const std::string& id) {
                lines.push_back(std::string(name) + " " + id);
            };
        };
        auto two = [this](const char* name) {
            return [this, name](const std::string& id, const std::string& text) {
                lines.push_back(std::string(name) + " " + id + " " + text);
            };
        };
        e.OnSdkInitializedEvent.Add(one("Initialized"));
        e.OnAdLoadedEvent.Add([this](const std::string& id, float h) {
            // The height is cut to a whole number, so 50.0 reads "50" and the expected lines need
            // no decimals.
            lines.push_back("BannerLoaded " + id + " " + std::to_string(int(h)));
        });
        e.OnAdFailedEvent.Add(two("BannerFailed"));
        e.OnAdClickedEvent.Add(one("BannerClicked"));
        e.OnAdExpandedEvent.Add(one("BannerExpanded"));
        e.OnAdCollapsedEvent.Add(one("BannerCollapsed"));
        e.OnInterstitialClickedEvent.Add(one("InterstitialClicked"));
        e.OnRewardedVideoClickedEvent.Add(one("RewardedClicked"));
        e.OnRewardedVideoLeavingApplicationEvent.Add(one("RewardedLeaving"));
        e.OnInterstitialLoadedEvent.Add(one("InterstitialLoaded"));
        e.OnInterstitialFailedEvent.Add(two("InterstitialFailed"));
        e.OnInterstitialShownEvent.Add(one("InterstitialShown"));
        e.OnInterstitialDismissedEvent.Add(one("InterstitialDismissed"));
        e.OnInterstitialExpiredEvent.Add(one("InterstitialExpired"));
        e.OnRewardedVideoLoadedEvent.Add(one("RewardedLoaded"));
        e.OnRewardedVideoFailedEvent.Add(two("RewardedFailed"));
        e.OnRewardedVideoExpiredEvent.Add(one("RewardedExpired"));
        e.OnRewardedVideoShownEvent.Add(one("RewardedShown"));
        e.OnRewardedVideoFailedToPlayEvent.Add(two("RewardedFailedToPlay"));
        e.OnRewardedVideoReceivedRewardEvent.Add(
            [this](const std::string& id, const std::string& label, float amount) {
                lines.push_back("Reward " + id + " " + label + " " + std::to_string(int(amount)));
            });
        e.OnRewardedVideoClosedEvent.Add(one("RewardedClosed"));
        e.OnImpressionTrackedEvent.Add([this](const std::string& id, const ImpressionData& d) {
            // The line holds just the precision and the network; the full record goes into
            // `impressions` for tests that look at other fields.
            lines.push_back("Impression " + id + " " + d.precision + " " + d.networkName);
            impressions.push_back(d);
        });
        e.OnAdapterResponseTimeEvent.Add([this](const std::string& id, float t) {
            // std::to_string writes six decimals, so 0.75 becomes "0.750000" and its first four
            // characters give "0.75".
            lines.push_back("ResponseTime " + id + " " + std::to_string(t).substr(0, 4));
        });
    }
    // Hands over the lines so far and leaves the list empty, so the next call returns just what
    // came after this one. `impressions` is not cleared and keeps growing.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
    std::vector<std::string> lines;
    std::vector<ImpressionData> impressions;
};

using Lines = std::vector<std::string>;

// Both calls are made before the first has been answered. The service must come up once, with the
// first call's unit, while the record still shows both calls.
TEST(MediationTest, TheServiceStartsOncePerProcess) {
    TestWorld w;
    Heard heard;
    MediationSdkConfiguration c;
    c.adUnitId = "int-1";
    c.allowLegitimateInterest = true;
    c.mediatedNetworks.push_back({"AdMob", "", {{"npa", "1"}}, {}});
    Mediation::InitializeSdk(c);
    // The answer comes on a later frame, so right after the call the service is still down and
    // nothing has been heard.
    EXPECT_FALSE(Mediation::IsSdkInitialized());
    EXPECT_TRUE(heard.lines.empty());
    c.adUnitId = "rv-1";
    Mediation::InitializeSdk(c);
    w.StepFrames(5);
    EXPECT_TRUE(Mediation::IsSdkInitialized());
    EXPECT_EQ(heard.Take(), (Lines{"Initialized int-1"}));
    auto calls = ServiceRecords::Calls("mediation", "InitializeSdk");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0]["args"]["mediatedNetworks"][0]["mediationSettings"]["npa"], "1");
    EXPECT_EQ(calls[0]["args"]["logLevel"], "None");
    // The first call has no "ignored" key at all, which is why this asks with contains() and does
    // not compare with false.
    EXPECT_FALSE(calls[0]["args"].contains("ignored"));
    EXPECT_EQ(calls[1]["args"]["ignored"], true);
}

// With a Never delay the start is asked for but not answered, so IsSdkInitialized() is still false
// after ten seconds of stepping.
TEST(MediationTest, AnInitialisationScriptedNeverLeavesTheServiceDown) {
    TestWorld w;
    Mediation::Settings().initialize = Delay::Never();
    Mediation::InitializeSdk({});
    w.StepSeconds(10);
    EXPECT_FALSE(Mediation::IsSdkInitialized());
}

// Runs the same script through all three ad formats. The "Timed out" text is set in every case,
// yet "noFill" reports its own fixed "No ads found"; only "error" passes the scripted text on.
// "never" must give no callback of either kind.
TEST(MediationTest, LoadOutcomesAsScriptedPerUnit) {
    struct Case {
        const char* load;
        Lines interstitial, rewarded, banner;
    } cases[] = {
        {"fill",
         {"InterstitialLoaded u", "Impression u estimated AdMob"},
         {"RewardedLoaded u", "Impression u estimated AdMob"},
         {"BannerLoaded u 50", "Impression u estimated AdMob"}},
        {"noFill",
         {"InterstitialFailed u No ads found"},
         {"RewardedFailed u No ads found"},
         {"BannerFailed u No ads found"}},
        {"error",
         {"InterstitialFailed u Timed out"},
         {"RewardedFailed u Timed out"},
         {"BannerFailed u Timed out"}},
        {"never", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.load);
        // A world per case also drops the ads loaded by the case before. Without that, the "fill"
        // ad would still be ready when "noFill" checks for none.
        TestWorld w;
        Heard heard;
        Mediation::Settings().units["u"].load = c.load;
        Mediation::Settings().units["u"].errorText = "Timed out";
        Mediation::Settings().units["u"].loadDelay = Delay::Frames(1);
        Mediation::RequestInterstitialAd("u", "", "");
        // Three frames leave room for the one-frame delay and would also bring out a second,
        // unwanted callback.
        w.StepFrames(3);
        EXPECT_EQ(heard.Take(), c.interstitial);
        // Readiness must agree with the callback: true after a fill, and false after a failure or
        // while no answer has come.
        EXPECT_EQ(Mediation::IsInterstitialReady("u"), std::string(c.load) == "fill");
        Mediation::RequestRewardedVideo("u", "", "", 99999, 99999, "");
        w.StepFrames(3);
        EXPECT_EQ(heard.Take(), c.rewarded);
        EXPECT_EQ(Mediation::HasRewardedVideo("u"), std::string(c.load) == "fill");
        Mediation::RequestBanner("u", BannerPosition::BottomCenter, BannerSize::Width320Height50,
                                 "", "");
        w.StepFrames(3);
        EXPECT_EQ(heard.Take(), c.banner);
    }
}

TEST(MediationTest, AnUnscriptedUnitFillsAfterHalfASecondWithEstimatedData) {
    TestWorld w;
    Heard heard;
    Mediation::RequestInterstitialAd("i", "", "");
    Mediation::RequestRewardedVideo("r", "", "", 99999, 99999, "");
    // The two steps lie on either side of the default half second: at 0.45 nothing may have
    // arrived, at 0.55 both loads must have.
    w.StepSeconds(0.45);
    EXPECT_TRUE(heard.lines.empty());
    w.StepSeconds(0.1);
    EXPECT_EQ(heard.Take(), (Lines{"InterstitialLoaded i", "Impression i estimated AdMob",
                                   "RewardedLoaded r", "Impression r estimated AdMob"}));
    ASSERT_EQ(heard.impressions.size(), 2u);
    EXPECT_EQ(heard.impressions[0].adGroupName, "StandIn_placeholder-ad-group-all-1_0-AdMob");
}

// "raise" makes the call itself throw, in contrast to "error", which lets the call return and
// reports through the failure callback later.
TEST(MediationTest, ScriptedFailuresOfTheCallsThemselvesRaise) {
    TestWorld w;
    Heard heard;
    auto& unit = Mediation::Settings().units["u"];
    unit.load = "raise";
    EXPECT_THROW(Mediation::RequestInterstitialAd("u", "", ""), MediationError);
    EXPECT_THROW(Mediation::RequestRewardedVideo("u", "", "", 0, 0, ""), MediationError);
    unit.hasVideoRaises = true;
    EXPECT_THROW(Mediation::HasRewardedVideo("u"), MediationError);
    // Assigning through the reference puts the stored script back to its defaults. It clears both
    // load = "raise" and hasVideoRaises, which would otherwise make the next request throw.
    unit = MediationUnitScript{};
    unit.show = "raise";
    unit.loadDelay = Delay::Frames(1);
    Mediation::RequestInterstitialAd("u", "", "");
    w.StepFrame();
    EXPECT_THROW(Mediation::ShowInterstitialAd("u"), MediationError);
    w.StepFrames(3);
    // The list holds just the successful load: neither the requests that threw nor the failed show
    // left a callback behind.
    EXPECT_EQ(heard.Take(), (Lines{"InterstitialLoaded u", "Impression u estimated AdMob"}));
    // The failed show left the ad in place.
    EXPECT_TRUE(Mediation::IsInterstitialReady("u"));
}

// Checks the order and timing of a rewarded show for five scripts. The expected lines start at the
// show, so an impression scripted for "load" is missing from its row because it has already been
// taken.
TEST(MediationTest, ARewardedShowPlaysThenPaysThenCloses) {
    struct Case {
        const char* name;
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer.
        void (*script)(MediationUnitScript&);
        Lines heard;
    } cases[] = {
        {"reward",
         [](MediationUnitScript& s) { s.impressionAt = "show"; },
         {"RewardedShown u", "Impression u estimated AdMob", "Reward u coins 5",
          "RewardedClosed u"}},
        {"no reward",
         [](MediationUnitScript& s) {
             s.impressionAt = "show";
             s.reward = false;
         },
         {"RewardedShown u", "Impression u estimated AdMob", "RewardedClosed u"}},
        {"failed to play",
         [](MediationUnitScript& s) {
             s.impressionAt = "show";
             s.show = "failToPlay";
         },
         {"RewardedFailedToPlay u Video failed to play", "RewardedClosed u"}},
        {"impression before the show",
         [](MediationUnitScript& s) { s.impressionAt = "load"; },
         {"RewardedShown u", "Reward u coins 5", "RewardedClosed u"}},
        {"no impression",
         [](MediationUnitScript& s) { s.impressionAt = "never"; },
         {"RewardedShown u", "Reward u coins 5", "RewardedClosed u"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        Heard heard;
        auto& unit = Mediation::Settings().units["u"];
        c.script(unit);
        unit.loadDelay = Delay::Frames(1);
        unit.showDuration = Delay::Seconds(2);
        Mediation::RequestRewardedVideo("u", "", "", 99999, 99999, "");
        w.StepFrame();
        // Throws away the load's own lines, including the impression when it comes with the load.
        heard.Take();
        Mediation::ShowRewardedVideo("u", "");
        EXPECT_TRUE(heard.lines.empty()) << "answered inside the show";
        // The ad is gone as soon as the show is asked for, before any callback, so a second show
        // cannot count on it.
        EXPECT_FALSE(Mediation::HasRewardedVideo("u")) << "a show uses the ad up";
        w.StepFrame();
        // One frame lets the show begin. With a length of 2 seconds, the next 1.9 may add no line,
        // and the further 0.2 carries the clock past the end, where the reward and the close are
        // due.
        const size_t started = heard.lines.size();
        w.StepSeconds(1.9);
        EXPECT_EQ(heard.lines.size(), started) << "closed before the ad's length";
        w.StepSeconds(0.2);
        EXPECT_EQ(heard.Take(), c.heard);
    }
}

TEST(MediationTest, ImpressionsCarryTheScriptedDataToEverySubscriber) {
    TestWorld w;
    Heard wrapper;
    std::vector<std::string> countryLookup;
    // A second subscriber on the same event, next to the one in Heard. Each must get both
    // impressions, and this one keeps just the country.
    Mediation::Events().OnImpressionTrackedEvent.Add(
        [&](const std::string&, const ImpressionData& d) { countryLookup.push_back(d.country); });
    auto& unit = Mediation::Settings().units["u"];
    unit.impression.precision = "exact";
    unit.impression.networkName = "Pangle";
    unit.impression.adGroupId = "g1";
    unit.impression.adGroupName = "_x-a-b-c-2_5-Pangle";
    unit.impression.publisherRevenue = 0.0125;
    unit.impression.country = "DE";
    unit.responseTime = 0.75f;
    unit.impressionAt = "load";
    unit.loadDelay = Delay::Frames(1);
    // "bare" scripts when its impression comes but not what is in it. It shows the defaults:
    // estimated precision, AdMob, country US, no revenue and no response time callback.
    Mediation::Settings().units["bare"].impressionAt = "load";
    Mediation::Settings().units["bare"].loadDelay = Delay::Frames(1);
    Mediation::RequestInterstitialAd("u", "", "");
    Mediation::RequestInterstitialAd("bare", "", "");
    // Both loads are due on this frame. They are answered in the order of the requests, with all
    // lines of "u" before those of "bare".
    w.StepFrame();
    EXPECT_EQ(wrapper.Take(),
              (Lines{"InterstitialLoaded u", "ResponseTime u 0.75", "Impression u exact Pangle",
                     "InterstitialLoaded bare", "Impression bare estimated AdMob"}));
    ASSERT_EQ(wrapper.impressions.size(), 2u);
    const ImpressionData& d = wrapper.impressions[0];
    EXPECT_EQ(d.adGroupId, "g1");
    EXPECT_EQ(d.adGroupName, "_x-a-b-c-2_5-Pangle");
    // The revenue is optional, so its presence is asserted before it is dereferenced; the test
    // stops here if it is empty.
    ASSERT_TRUE(d.publisherRevenue);
    EXPECT_DOUBLE_EQ(*d.publisherRevenue, 0.0125);
    EXPECT_FALSE(wrapper.impressions[1].publisherRevenue);
    EXPECT_EQ(countryLookup, (std::vector<std::string>{"DE", "US"}));
}

// The first half lets both ads run out. The second shows the interstitial and leaves the rewarded
// video alone, so only the latter may expire.
TEST(MediationTest, AnAdExpiresAfterItsScriptedTimeUnlessShownOrDestroyedFirst) {
    TestWorld w;
    Heard heard;
    auto& unit = Mediation::Settings().units["u"];
    unit.expireAfter = Delay::Seconds(3);
    unit.impressionAt = "never";
    unit.loadDelay = Delay::Frames(1);
    Mediation::RequestInterstitialAd("u", "", "");
    Mediation::RequestRewardedVideo("u", "", "", 0, 0, "");
    // 3.1 seconds covers the one-frame load and the 3-second life after it.
    w.StepSeconds(3.1);
    EXPECT_EQ(heard.Take(), (Lines{"InterstitialLoaded u", "RewardedLoaded u",
                                   "InterstitialExpired u", "RewardedExpired u"}));
    EXPECT_FALSE(Mediation::IsInterstitialReady("u"));
    EXPECT_FALSE(Mediation::HasRewardedVideo("u"));

    // An expired ad does not block its unit: the same id can be requested again and loads as
    // before.
    Mediation::RequestInterstitialAd("u", "", "");
    Mediation::RequestRewardedVideo("u", "", "", 0, 0, "");
    w.StepFrame();
    Mediation::ShowInterstitialAd("u");
    Mediation::DestroyInterstitialAd("u");  // too late to stop the show
    // Well past the 3-second expiry, so an expiry still pending for the shown interstitial would
    // turn up in the list.
    w.StepSeconds(5);
    EXPECT_EQ(heard.Take(),
              (Lines{"InterstitialLoaded u", "RewardedLoaded u", "InterstitialShown u",
                     "InterstitialDismissed u", "RewardedExpired u"}));
}

TEST(MediationTest, ADestroyDropsTheAnswerStillOnItsWay) {
    TestWorld w;
    Heard heard;
    // defaultUnit applies to ids without a script of their own, so one line delays both "u" and
    // "b".
    Mediation::Settings().defaultUnit.loadDelay = Delay::Frames(3);
    Mediation::RequestInterstitialAd("u", "", "");
    Mediation::RequestBanner("b", BannerPosition::TopCenter, BannerSize::Width728Height90, "k", "");
    w.StepFrame();
    Mediation::DestroyInterstitialAd("u");
    Mediation::DestroyBanner("b");
    // The answers were due on frame 3 and the destroys came after frame 1. Ten more frames would
    // bring out an answer that had not been dropped.
    w.StepFrames(10);
    EXPECT_TRUE(heard.lines.empty());
    // The request stays on record although its banner is gone, with size and position written by
    // name.
    auto banner = ServiceRecords::Calls("mediation", "RequestBanner");
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_EQ(banner[0]["args"]["size"], "Width728Height90");
    EXPECT_EQ(banner[0]["args"]["position"], "TopCenter");
}

// One bad value must cost just itself. The unit "bad" gives one problem, while the rest of the
// section, including the other unit, still takes effect.
TEST(MediationTest, SettingsComeFromTheMediationSection) {
    TestWorld w;
    // Set up before Load, which is where the unknown value is reported.
    engine::testing::ExpectError expected("unknown value 'sometimes'");
    auto problems = ServiceSettings::Load(engine::Json::parse(R"({"mediation": {
        "networkReachable": false,
        "initialize": {"never": true},
        "units": {"rv": {"load": "noFill", "impression": {"publisherRevenue": 0.5},
                         "rewards": [{"label": "gems", "amount": 2}]},
                  "bad": {"load": "sometimes"}}}})"),
                                          "settings.json");
    EXPECT_EQ(problems.size(), 1u);
    const MediationSettings& s = Mediation::Settings();
    EXPECT_FALSE(Mediation::IsNetworkReachable());
    EXPECT_TRUE(s.initialize.never);
    EXPECT_EQ(s.Unit("rv").load, "noFill");
    EXPECT_EQ(s.Unit("rv").impression.publisherRevenue, 0.5);
    EXPECT_EQ(Mediation::GetAvailableRewards("rv")[0].label, "gems");
    // "other" is not in the section, so Unit() answers with the default script, which fills.
    EXPECT_EQ(s.Unit("other").load, "fill");
}

// The click callbacks differ by format: an interstitial gives one line, a rewarded video adds
// leaving the application, and a banner adds expanding and collapsing.
TEST(MediationTest, ATappedAdReportsItsClicks) {
    TestWorld w;
    Heard heard;
    auto& unit = Mediation::Settings().defaultUnit;
    unit.click = true;
    unit.impressionAt = "never";
    unit.loadDelay = Delay::Frames(1);
    Mediation::RequestInterstitialAd("i", "", "");
    Mediation::RequestRewardedVideo("r", "", "", 0, 0, "");
    w.StepFrame();
    Mediation::ShowInterstitialAd("i");
    Mediation::ShowRewardedVideo("r", "");
    w.StepFrame();
    // The banner is asked for after the shows have begun, and the expected list has both of them
    // ended before it loads.
    Mediation::RequestBanner("b", BannerPosition::BottomCenter, BannerSize::Width320Height50, "",
                             "");
    w.StepFrames(3);
    EXPECT_EQ(
        heard.Take(),
        (Lines{"InterstitialLoaded i", "RewardedLoaded r", "InterstitialShown i",
               "InterstitialClicked i", "RewardedShown r", "RewardedClicked r", "RewardedLeaving r",
               "InterstitialDismissed i", "Reward r coins 5", "RewardedClosed r",
               "BannerLoaded b 50", "BannerClicked b", "BannerExpanded b", "BannerCollapsed b"}));
}

// The inner block ends the world's life before the last check. LiveEvents() then has to report
// false, which lets late code find out that there is nobody left to call.
TEST(MediationTest, NoCallbacksAreLiveOnceTheStateIsGone) {
    {
        TestWorld w;
        // Touches the callbacks first, so that there is live state for the world to take down.
        Mediation::Events();
        EXPECT_TRUE(Mediation::LiveEvents());
    }
    EXPECT_FALSE(Mediation::LiveEvents());
}

}  // namespace
}  // namespace sdk
