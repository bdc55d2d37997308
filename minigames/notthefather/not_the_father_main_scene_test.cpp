// NotTheFather in the shipped main scene: rub the cover off with a finger, read the prints, answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/ui/ui_types.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/paint/channel_counter.h"
#include "engine/render/camera.h"
#include "minigames/notthefather/not_the_father_controller.h"
#include "minigames/notthefather/not_the_father_mini_game_manager.h"
#include "minigames/testing/main_scene_play.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames {
namespace {

// Drives the game through MainScenePlay with swipes and taps, and looks objects up by path below
// the running minigame's root.
class NotTheFatherMainSceneTest : public ::testing::Test {
protected:
    NotTheFatherMiniGameManager* Game() {
        // Null when a different minigame is running, which the test asserts against before using
        // it.
        return dynamic_cast<NotTheFatherMiniGameManager*>(play.Game());
    }
    engine::GameObject* Find(const std::string& path) {
        auto* g = Game();
        auto* t = g ? g->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    engine::Vector2 OnScreen(engine::Transform* quad, float x, float y) {
        const engine::Vector3 world = quad->TransformPoint({x, y, 0});
        const engine::Vector3 s = Game()->Controller()->MiniGameCamera()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Finger strokes across the cover, row by row.
    void RubTheCover() {
        engine::Transform* cover = Find("Camera/Clipboard/Cover")->transform();
        // Four rows 0.25 apart, each running from -0.48 to 0.48 so that the stroke ends just
        // inside a quad spanning -0.5 to 0.5.
        for (float y : {-0.4f, -0.15f, 0.1f, 0.35f})
            play.Swipe(OnScreen(cover, -0.48f, y), OnScreen(cover, 0.48f, y), 12);
    }
    // What the uncovered clipboard says: "Same bands = his baby".
    static std::vector<float> Bands(engine::Transform* anchor) {
        std::vector<float> ys;
        // The controller parents the print to its clipboard anchor, so it is read as the anchor's
        // first child.
        engine::Transform* print = anchor->GetChild(0);
        for (int i = 0; i < print->childCount(); ++i)
            if (print->GetChild(i)->name().rfind("Band", 0) == 0)
                ys.push_back(print->GetChild(i)->localPosition().y);
        // Sorted so that the order of the children does not affect the comparison of two prints.
        std::sort(ys.begin(), ys.end());
        return ys;
    }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    minigames::testing::MainScenePlay play{tw};
};

TEST_F(NotTheFatherMainSceneTest, RubbingTheCoverAndAnsweringFromThePrintsWins) {
    ASSERT_TRUE(play.StartAt("Ab"));
    ASSERT_NE(Game(), nullptr);
    const int index = play.LevelIndex();
    // Painting opens 2.7 s after the controller's Init, so 5 s leaves a margin.
    ASSERT_TRUE(play.StepUntil([&] { return Find("Brush")->activeSelf(); }, 5))
        << "painting did not open";
    RubTheCover();
    // The cover is checked every 0.6 s, so one check is sure to fall within this second.
    ASSERT_TRUE(play.StepUntil([&] { return Find("Canvas/Buttons")->activeInHierarchy(); }, 1))
        << "cover at "
        << Find("Camera/Clipboard/Cover")->GetComponent<engine::ChannelCounter>()->ratio();

    // The answer is worked out from the prints as a player would do it, not read from the level's
    // flag.
    const bool same = Bands(Find("Camera/Clipboard/DadDNA")->transform()) ==
                      Bands(Find("Camera/Clipboard/BabyDNA")->transform());
    EXPECT_FALSE(same) << "Ab's man is not the father";
    play.Tap(same ? "FatherButton" : "NotFatherButton");
    EXPECT_FALSE(Find("Canvas/Buttons")->activeInHierarchy()) << "the tap missed";

    // The clipboard slides for 0.6 s and the finish delay is 3 s, so the popup is due after about
    // 3.6 s.
    ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    EXPECT_GT(play.SavedLevel(), index);
    ASSERT_TRUE(play.StepUntil([&] { return play.LevelIndex() == index + 1; }, 10))
        << "the next level did not start";
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
