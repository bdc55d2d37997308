// The placeholder screens of the mediation stand-in, as a person meets them in the game.
#include "sdk/mediation/stand_in_ad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/pointer.h"
#include "engine/ui/image.h"
#include "sdk/mediation/mediation.h"
#include "sdk/mediation/stand_in_banner.h"
#include "sdk/testing/screen_fixture.h"

namespace sdk {
namespace {

using Lines = std::vector<std::string>;

// Subscribes just to callbacks that belong to the end of a show, so an empty `heard` means that no
// show has ended yet.
class StandInAdTest : public testing::ScreenFixture {
protected:
    StandInAdTest() {
        auto& e = Mediation::Events();
        e.OnInterstitialDismissedEvent.Add(
            [this](const std::string& id) { heard.push_back("Dismissed " + id); });
        e.OnRewardedVideoReceivedRewardEvent.Add(
            [this](const std::string& id, const std::string&, float) {
                heard.push_back("Reward " + id);
            });
        e.OnRewardedVideoClosedEvent.Add(
            [this](const std::string& id) { heard.push_back("Closed " + id); });
    }

    // Loads the unit and starts its show; the screen is up on the next frame.
    StandInAd* Show(bool rewarded, const std::string& id) {
        if (rewarded)
            Mediation::RequestRewardedVideo(id, "", "", 99999, 99999, "");
        else
            Mediation::RequestInterstitialAd(id, "", "");
        // Long enough for the default half-second load, so the ad is ready when the show is asked
        // for.
        w.StepSeconds(0.6);
        if (rewarded)
            Mediation::ShowRewardedVideo(id, "");
        else
            Mediation::ShowInterstitialAd(id);
        w.StepFrame();
        return Screen();
    }
    StandInAd* Screen() {
        // Looks the screen up by object name and returns null when there is none, which tests use
        // to check that no screen opened.
        engine::GameObject* go = w.world().Find("StandInAd");
        return go ? go->GetComponent<StandInAd>() : nullptr;
    }
    bool TapClose() { return engine::testing::TapOn(w, w.world().Find("StandInAdCloseButton")); }

    Lines heard;
};

TEST_F(StandInAdTest, AnInterstitialStaysUpOverTheGameUntilClosed) {
    StandInAd* ad = Show(false, "int-1");
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->_formatText->text(), "Interstitial");
    EXPECT_EQ(ad->_adUnitText->text(), "Ad unit: int-1");
    EXPECT_EQ(ad->_countdownText->text(), "You may close it now");
    EXPECT_EQ(ad->_closeLabel->text(), "Close");
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    w.StepSeconds(30);
    EXPECT_TRUE(heard.empty()) << "an ad on a screen ends when the player closes it";
    // The screen is 450 by 800 with y growing upwards, so these taps hit its centre and a spot
    // near the top left corner. Neither is on the close button, and the ad must swallow both.
    engine::testing::Tap(w, {225, 400});
    engine::testing::Tap(w, {30, 780});
    EXPECT_EQ(gamePresses, 0) << "a press went through the ad";

    ASSERT_TRUE(TapClose());
    // The time scale is back as soon as the press is handled, while the callback waits for a later
    // frame.
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_TRUE(heard.empty()) << "answered inside the press";
    w.StepFrames(2);
    EXPECT_EQ(heard, (Lines{"Dismissed int-1"}));
    EXPECT_FALSE(w.world().Find("StandInAd"));
    // The same spot that was blocked before now reaches the game, which shows that the ad was what
    // stopped it.
    engine::testing::Tap(w, {225, 400});
    EXPECT_EQ(gamePresses, 1);
}

// The countdown is 5 seconds. Closing at 4.5 leaves half a second, shown as 1 s, and pays nothing;
// closing at 5.1 is past the end and pays before it reports the close.
TEST_F(StandInAdTest, ARewardedVideoPaysOnlyWhenClosedAfterItsCountdown) {
    const struct {
        double closeAfter;
        const char* countdown;
        const char* closeLabel;
        Lines heard;
    } cases[] = {
        {0.2, "Reward in 5 s", "Close (no reward)", {"Closed rv-1"}},
        {4.5, "Reward in 1 s", "Close (no reward)", {"Closed rv-1"}},
        {5.1, "Reward earned!", "Close", {"Reward rv-1", "Closed rv-1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closeAfter);
        // The fixture's world is shared by all the cases, so the lines of the case before have to
        // go first.
        heard.clear();
        StandInAd* ad = Show(true, "rv-1");
        ASSERT_TRUE(ad);
        EXPECT_EQ(ad->_formatText->text(), "Rewarded video");
        // Game time stands still; the countdown runs on real time all the same.
        w.StepSeconds(c.closeAfter);
        EXPECT_EQ(engine::Time::timeScale(), 0.f);
        EXPECT_EQ(ad->_countdownText->text(), c.countdown);
        EXPECT_EQ(ad->_closeLabel->text(), c.closeLabel);
        ASSERT_TRUE(TapClose());
        w.StepFrames(2);
        EXPECT_EQ(heard, c.heard);
        EXPECT_FALSE(w.world().Find("StandInAd"));
    }
}

// In the third case the game was already paused, so the close gives back 0. In the last one the
// game set 2 while the ad was up; the scale is then no longer 0 and the close leaves it alone.
TEST_F(StandInAdTest, TheCloseGivesBackTheTimeScaleItFoundUnlessTheGameChangedIt) {
    const struct {
        float before;
        float setMeanwhile;  // below 0: none
        float after;
    } cases[] = {{1, -1, 1}, {0.5f, -1, 0.5f}, {0, -1, 0}, {1, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        engine::Time::set_timeScale(c.before);
        ASSERT_TRUE(Show(false, "int-1"));
        EXPECT_EQ(engine::Time::timeScale(), 0.f);
        if (c.setMeanwhile >= 0) engine::Time::set_timeScale(c.setMeanwhile);
        ASSERT_TRUE(TapClose());
        EXPECT_EQ(engine::Time::timeScale(), c.after);
        // Lets the answer go out and the screen disappear before the next case shows the same
        // unit.
        w.StepFrames(2);
    }
}

// With no screen opened, the time scale is not touched, and the show ends with a close and no
// reward.
TEST_F(StandInAdTest, AShowThatFailsToPlayOpensNoScreen) {
    Mediation::Settings().units["rv-1"].show = "failToPlay";
    EXPECT_FALSE(Show(true, "rv-1"));
    w.StepFrames(2);
    EXPECT_EQ(heard, (Lines{"Closed rv-1"}));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(StandInAdTest, ABannerIsAStripAtItsPositionThatLetsTapsThrough) {
    Mediation::RequestBanner("b-1", BannerPosition::TopCenter, BannerSize::Width320Height50, "",
                             "");
    w.StepSeconds(0.6);
    engine::GameObject* go = w.world().Find("StandInBanner");
    ASSERT_TRUE(go);
    auto* banner = go->GetComponent<StandInBanner>();
    // The rectangle's y is its lower edge, so y plus height is the top edge and must be at the
    // screen's 800.
    const engine::Rect r =
        banner->_strip->gameObject()->GetComponent<engine::Image>()->ScreenRect();
    // 320 by 50 on a canvas of the screen's own size, at the top, centred.
    EXPECT_NEAR(r.width, 320, 0.5);
    EXPECT_NEAR(r.height, 50, 0.5);
    EXPECT_NEAR(r.x + r.width / 2, 225, 0.5);
    EXPECT_NEAR(r.y + r.height, 800, 0.5);
    EXPECT_EQ(banner->_label->text(), "Banner ad - b-1");
    EXPECT_EQ(engine::Time::timeScale(), 1.f);

    // Inside the strip, which covers y from 750 to 800, so the press has to pass through the
    // banner to be counted.
    engine::testing::Tap(w, {225, 775});
    EXPECT_EQ(gamePresses, 1);
    // Hiding only deactivates the object, so `go` can still be used to show it again.
    Mediation::ShowBanner("b-1", false);
    EXPECT_FALSE(go->activeInHierarchy());
    Mediation::ShowBanner("b-1", true);
    EXPECT_TRUE(go->activeInHierarchy());
    Mediation::DestroyBanner("b-1");
    w.StepFrame();
    // Searched for by name, since `go` must not be used once the banner is destroyed.
    EXPECT_FALSE(w.world().Find("StandInBanner"));
}

// With screens off there is nobody to press close. The show runs to its end alone and pays as if
// watched in full.
TEST_F(StandInAdTest, WithoutScreensAShowEndsByItself) {
    Mediation::Settings().screens = false;
    EXPECT_FALSE(Show(true, "rv-1"));
    w.StepFrames(2);
    EXPECT_EQ(heard, (Lines{"Reward rv-1", "Closed rv-1"}));
}

}  // namespace
}  // namespace sdk
