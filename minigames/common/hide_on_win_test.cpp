// A play-time message on a running minigame: gone in the frame its win is asked for, kept
// through a loss and its second chance.
#include "minigames/common/hide_on_win.h"

#include <gtest/gtest.h>

#include "core/testing/mini_game_scene.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace GameMechBehaviours::MiniGames {
namespace {

class HideOnWinTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Start();
        game = scene.current();
        ASSERT_NE(game, nullptr);
        // Deep in the minigame's tree, as a level template's hint is.
        engine::GameObject* holder = engine::GameObject::Create("Level", game->transform());
        hint = engine::GameObject::Create("Hint", holder->transform());
        hint->AddComponent<HideOnWin>();
        tw.StepFrames(1);
        ASSERT_TRUE(hint->activeSelf());
    }

    engine::testing::TestWorld tw;
    core::testing::MiniGameScene scene{tw};
    core::testing::MiniGameScene::TestGameManager* game = nullptr;
    engine::GameObject* hint = nullptr;
};

TEST_F(HideOnWinTest, GoesInTheFrameTheWinIsAskedFor) {
    game->FinishMiniGame(true, 3.f);
    tw.StepFrames(1);
    EXPECT_FALSE(hint->activeSelf()) << "still up over the celebration";
}

TEST_F(HideOnWinTest, StaysThroughALossAndComesToNothingWithoutAMinigame) {
    game->FinishMiniGame(false, 3.f);
    tw.StepSeconds(1.0);
    EXPECT_TRUE(hint->activeSelf()) << "a loss took the hint away from the second chance";

    engine::GameObject* loose = engine::GameObject::Create("Loose");
    loose->AddComponent<HideOnWin>();
    tw.StepFrames(2);
    EXPECT_TRUE(loose->activeSelf());
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
