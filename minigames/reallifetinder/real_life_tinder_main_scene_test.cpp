// RealLifeTinder in the shipped main scene, played by scripted swipes.
#include <gtest/gtest.h>

#include "core/ui/ui_types.h"
#include "engine/render/screen.h"
#include "minigames/reallifetinder/real_life_tinder_gameplay.h"
#include "minigames/reallifetinder/real_life_tinder_input_manager.h"
#include "minigames/reallifetinder/real_life_tinder_level.h"
#include "minigames/reallifetinder/real_life_tinder_minigame_manager.h"
#include "minigames/testing/main_scene_play.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames {
namespace {

// Plays the level inside the full scene through the MainScenePlay helper. The helper takes the
// test world by reference, so tw has to be declared before play.
class RealLifeTinderMainSceneTest : public ::testing::Test {
protected:
    RealLifeTinder_MinigameManager* Game() {
        // Gives null when the running minigame is of another type, which the test asserts against
        // before using it.
        return dynamic_cast<RealLifeTinder_MinigameManager*>(play.Game());
    }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    minigames::testing::MainScenePlay play{tw};
};

TEST_F(RealLifeTinderMainSceneTest, SwipingEveryoneAwayWins) {
    ASSERT_TRUE(play.StartAt("Va")) << "Va did not start";
    const int index = play.LevelIndex();
    ASSERT_NE(Game(), nullptr);
    auto* level = Game()->Gameplay()->CurrentLevel();
    ASSERT_NE(level, nullptr);
    // Counted before the first swipe, because the queue shrinks as people leave.
    const size_t people = level->Chars().size();
    // The hand comes to show the way.
    ASSERT_TRUE(
        play.StepUntil([&] { return Game()->Gameplay()->TutorialHand()->activeSelf(); }, 3));
    ASSERT_GT(people, 0u);
    const engine::Vector2 middle{engine::Screen::width() / 2.f, engine::Screen::height() / 2.f};
    // The same unit the input manager divides by: 1.5w sideways is clamped to 1, well past the 0.5
    // needed to choose.
    const float w = engine::Screen::width() / 6.f;
    // Right, up and left in turn, each a little longer than it needs to be.
    const engine::Vector2 ways[] = {
        {1.5f * w, 0.2f * w}, {0.1f * w, 1.6f * w}, {-1.4f * w, -0.3f * w}};
    for (size_t i = 0; i < people; ++i) {
        ASSERT_TRUE(play.StepUntil([&] { return !level->Input()->inputDisabled; }, 3));
        const size_t before = level->Chars().size();
        play.Swipe(middle, middle + ways[i % 3], 8);
        // A choosing release disables the input at once, so this tells a chosen swipe from one
        // that was too short.
        ASSERT_TRUE(level->Input()->inputDisabled) << "swipe " << i << " chose nothing";
        // The last person is never erased from the queue, so waiting for a smaller size would time
        // out on the final swipe.
        if (i + 1 < people) {
            ASSERT_TRUE(play.StepUntil([&] { return level->Chars().size() == before - 1; }, 2));
        }
    }
    ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    // The win must have been saved by the time the popup is open, before the next level starts.
    EXPECT_GT(play.SavedLevel(), index);
    ASSERT_TRUE(play.StepUntil([&] { return play.LevelIndex() == index + 1; }, 10))
        << "the next level did not start";
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
