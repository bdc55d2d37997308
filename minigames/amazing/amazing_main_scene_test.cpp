// Amazing in the shipped main scene, played with a finger held down and lifted.
#include <gtest/gtest.h>

#include <functional>

#include "core/ui/ui_types.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/testing/pointer.h"
#include "minigames/amazing/amazing_enemy.h"
#include "minigames/amazing/amazing_gameplay.h"
#include "minigames/amazing/amazing_minigame_manager.h"
#include "minigames/amazing/amazing_player.h"
#include "minigames/testing/main_scene_play.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames {
namespace {

// Plays the real level through the pointer and reads the player and the watcher directly to decide
// when to press and lift.
class AmazingMainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(play.StartAt("Qa")) << "Qa did not start";
        ASSERT_NE(Game(), nullptr);
        // Kept from before play, so each test can show that the saved level moved past it.
        index = play.LevelIndex();
        tw.StepSeconds(0.3);
    }
    // Null when another game is running, which SetUp rules out before the helpers below use it.
    Amazing_MinigameManager* Game() { return dynamic_cast<Amazing_MinigameManager*>(play.Game()); }
    Amazing_Player* Player() { return Game()->gameplay()->player(); }
    Amazing_Enemy* Watcher() { return Game()->gameplay()->enemies().front().get(); }
    float PlayerX() { return Player()->transform()->position().x; }
    // Holds a finger down until `done`, then lifts it.
    bool HoldUntil(const std::function<bool()>& done, double maxSeconds) {
        engine::testing::Press(tw, {225, 300});
        const bool ok = play.StepUntil(done, maxSeconds);
        engine::testing::Release(tw);
        // One more frame lets the game take in the lifted finger before the caller goes on.
        tw.StepFrame();
        return ok;
    }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    minigames::testing::MainScenePlay play{tw};
    int index = -1;
};

TEST_F(AmazingMainSceneTest, SneakingBushToBushBetweenLooksWins) {
    // To the near bush, then wait there for a whole look.
    ASSERT_TRUE(HoldUntil([&] { return PlayerX() <= 1.3f; }, 5));
    EXPECT_FALSE(Player()->isFinished()) << "seen on the way to the bush";
    // The first look is due 5.5 s after the start at the latest, so 8 s covers it.
    ASSERT_TRUE(play.StepUntil([&] { return Watcher()->visionBox()->enabled(); }, 8))
        << "he never looked";
    ASSERT_TRUE(play.StepUntil([&] { return !Watcher()->visionBox()->enabled(); }, 4));
    EXPECT_FALSE(Player()->isFinished()) << "seen behind the bush";
    // The next look is at least 4.5 s away: enough to reach the window.
    ASSERT_TRUE(HoldUntil([&] { return Player()->isFinished(); }, 3));
    ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    EXPECT_GT(play.SavedLevel(), index);
}

TEST_F(AmazingMainSceneTest, StoppingInTheOpenIsBustedAndDecliningTheSecondChanceMovesOn) {
    // At 2.2 he is still short of the bush at 1.3, so nothing hides him when the look comes.
    ASSERT_TRUE(HoldUntil([&] { return PlayerX() <= 2.2f; }, 4));
    ASSERT_TRUE(play.StepUntil([&] { return Player()->isFinished(); }, 8)) << "never seen";
    ASSERT_TRUE(
        play.StepUntil([&] { return play.PopupOpen(PopupTypes::SecondChanceRetryPopup); }, 3));
    tw.StepSeconds(0.6);
    play.Tap("NoThanksButton");
    ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    // Declining still ends the level, and progress is saved just as after a win.
    EXPECT_GT(play.SavedLevel(), index);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
