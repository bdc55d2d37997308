/*
 * Exercises the micro-game base class through a template whose own hooks are empty, so what is
 * observed comes from the base, the ad service and the host. The fixture prepares a feedback
 * overlay and an inactive micro-game; the tests activate it, press its buttons and check the
 * finish result, time scale, ad calls and analytics. A separate test calls the host's light
 * override directly and follows the sun and fog through three setups.
 */
#include <gtest/gtest.h>

#include "core/levels/micro_game_manager.h"
#include "core/levels/micro_game_system_manager.h"
#include "core/templates/template_mini_game_manager.h"
#include "core/testing/mini_game_scene.h"
#include "core/ui/overlays/feedback_ui.h"
#include "core/ui/testing/ui_test_kit.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/testing/recording_animator.h"
#include "engine/ui/text.h"

namespace {

using core::testing::MiniGameScene;
using GameMechBehaviours::MiniGames::Template::MicroGameTemplate;
using UI::Testing::Author;

// The empty micro-game, shown over the test minigame: everything it does is the base's.
class MicroGameTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The overlay is built and authored before s.Start, so it is in place when the scene comes
        // up. It receives the message shown when no video is available.
        auto* feedbackObject = s.scene.UI("FeedBackOverlay", s.scene.overlays);
        auto* feedback = feedbackObject->AddComponent<UI::Overlays::FeedbackUI>();
        feedbackObject->AddComponent<engine::testing::RecordingAnimator>();
        feedbackText = s.scene.UI("Text", feedbackObject)->AddComponent<engine::Text>();
        Author(feedback,
               {{"_type", "FeedBackOverlay"},
                {"_feedbackText", "text"},
                {"_feedbackAnimator", "go"}},
               {{"text", feedbackText}, {"go", feedbackObject}});
        s.Start();
        auto* object = tw.Make("MysteryBoxOffer");
        // Kept inactive so that ActivateMicroGame is what opens it, and so the type is authored
        // before that.
        object->SetActive(false);
        micro = object->AddComponent<MicroGameTemplate>();
        Author(micro, {{"_microGameType", "MysteryBox"}});
        // Stores the flag of each finish, so a test can check both how often it closed and whether
        // as rewarded.
        micro->Finished.Add([this](bool watched) { finished.push_back(watched); });
    }

    // Must stay above s, which is constructed from it: members are built in this order and
    // destroyed in reverse.
    engine::testing::TestWorld tw;
    MiniGameScene s{tw};
    engine::Text* feedbackText = nullptr;
    MicroGameTemplate* micro = nullptr;
    std::vector<bool> finished;
};

TEST_F(MicroGameTemplateTest, WithoutAVideoItSaysSoAndStaysOpen) {
    // A scale other than 1 tells a restore from a reset: it goes from 0.5 to 0 while open and to 1
    // on closing.
    engine::Time::set_timeScale(0.5f);
    micro->ActivateMicroGame(MiniGameTypes::NotTheFather);
    EXPECT_TRUE(micro->gameObject()->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.f);

    s.scene.services.ads().rewardedReady = false;
    micro->OnRewardedPressed();
    EXPECT_EQ(feedbackText->text(), "No video available!");
    // The press must stop at the message: no ad is requested and the offer stays open, so the
    // player can still decline.
    EXPECT_EQ(s.scene.services.ads().Count("ShowRewardedVideo"), 0);
    EXPECT_TRUE(micro->gameObject()->activeSelf());
    EXPECT_TRUE(finished.empty());

    micro->OnNoThanksClicked();
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_FALSE(micro->gameObject()->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.f) << "not the 0.5 it had before";
}

TEST_F(MicroGameTemplateTest, AWatchedAdOfItsOwnPlacementClosesItRewarded) {
    micro->ActivateMicroGame(MiniGameTypes::NotTheFather);
    auto& ads = s.scene.services.ads();
    micro->OnRewardedPressed();
    ASSERT_EQ(ads.Count("ShowRewardedVideo"), 1);
    // The placement joins the minigame's type and the micro-game's type, here NotTheFather and
    // MysteryBox. It is the key by which an answer is matched to this offer.
    EXPECT_EQ(ads.calls().back().from, "NotTheFatherMysteryBox");

    // Another placement's reward only gives the buttons back.
    micro->OnRewardedAdWatched("unit", "SomethingElse", AdResult::REWARD);
    EXPECT_TRUE(finished.empty());

    // Answers the ad that was really requested, so its placement matches and the offer closes as
    // rewarded.
    ASSERT_TRUE(ads.FinishRewarded(AdResult::REWARD));
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(s.scene.services.analytics().Count("GD_LevelComplete"), 1);
}

// The host's own light override, which the flow never calls: fog goes off whatever the
// micro-game asks, and a custom sun puts the scene's sun away.
TEST(MicroGameHostLightTest, FogAlwaysGoesOffAndACustomSunReplacesTheScenesOne) {
    engine::testing::TestWorld tw;
    MiniGameScene s{tw};
    auto* sceneSun = tw.MakeWith<engine::Light>("SceneSun");
    engine::RenderSettings::set_sun(sceneSun);
    // Fog starts on, so that finding it off later proves the override turned it off.
    engine::RenderSettings::set_fog(true);
    // Sun and fog must be set before this call, after which the host's defaults hold them, as the
    // next two checks show.
    s.Start();
    using Host = Managers::MicroGameSystemManager;
    EXPECT_EQ(Host::DefaultRenderSettings::Sun.get(), sceneSun);
    EXPECT_TRUE(Host::DefaultRenderSettings::UseFog);

    auto* object = tw.Make("Offer");
    object->SetActive(false);
    auto* micro = object->AddComponent<MicroGameTemplate>();
    auto* ownSun = tw.MakeWith<engine::Light>("OwnSun", object);
    // The micro-game asks for fog, and the override is still expected to switch it off.
    Author(micro, {{"_useFog", true}, {"_customSun", "sun"}}, {{"sun", ownSun}});
    Host::OpenLightAndShadowSettingsOverridedPrefab(micro);
    EXPECT_FALSE(engine::RenderSettings::fog());
    EXPECT_EQ(engine::RenderSettings::sun(), ownSun);
    EXPECT_FALSE(sceneSun->gameObject()->activeSelf());

    // Without a custom sun the host falls back on the default one and switches its object on
    // again. Fog stays off, although both the saved default and the micro-game ask for it.
    Author(micro, {{"_customSun", nullptr}});
    Host::OpenLightAndShadowSettingsOverridedPrefab(micro);
    EXPECT_EQ(engine::RenderSettings::sun(), sceneSun);
    EXPECT_TRUE(sceneSun->gameObject()->activeSelf());
    EXPECT_FALSE(engine::RenderSettings::fog());

    // Unlike the minigame host's, this one puts the scene's sun away even when it is the
    // custom one.
    Author(micro, {{"_customSun", "sun"}}, {{"sun", sceneSun}});
    Host::OpenLightAndShadowSettingsOverridedPrefab(micro);
    EXPECT_EQ(engine::RenderSettings::sun(), sceneSun);
    EXPECT_FALSE(sceneSun->gameObject()->activeSelf());
}

}  // namespace
