// RopeDrop in the shipped main scene, held and tapped as a player's finger would.
#include <gtest/gtest.h>

#include "core/ui/ui_types.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/testing/test_world.h"
#include "minigames/ropedrop/rope_drop_character.h"
#include "minigames/ropedrop/rope_drop_minigame_manager.h"
#include "minigames/testing/main_scene_play.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames {
namespace {

const engine::Vector2 kFinger{225, 300};

// Starts the Ga level in the main scene and waits until the climber accepts input, so each test
// begins at the first possible press.
class RopeDropMainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(play.StartAt("Ga")) << "Ga did not start";
        ASSERT_NE(Game(), nullptr);
        index = play.LevelIndex();
        // _interactable turns true when the rig reports the end of its opening, which makes it the
        // signal that play is open.
        ASSERT_TRUE(play.StepUntil([&] { return Climber() && Climber()->_interactable; }, 4))
            << "the camera intro did not end";
    }
    RopeDropMinigameManager* Game() { return dynamic_cast<RopeDropMinigameManager*>(play.Game()); }
    // Looked up afresh on each call and null while there is no game, so the waiting condition can
    // poll it.
    RopeDropCharacter* Climber() { return Game() ? Game()->Character() : nullptr; }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    // Built from tw, so it has to be declared after it.
    minigames::testing::MainScenePlay play{tw};
    int index = -1;
};

TEST_F(RopeDropMainSceneTest, HoldingAllTheWayDownDressesTheClimberAndWins) {
    engine::Ref<RopeDropCharacter> climber(Climber());
    // Both points are the same, so the finger rests without dragging. At about one swing a second,
    // 8 s leaves room for the whole descent.
    play.Hold(kFinger, kFinger, 8.0, 1);
    // The reference must still be alive before its fields are read.
    ASSERT_TRUE(climber);
    EXPECT_FALSE(climber->_interactable) << "he did not reach the finish line";
    EXPECT_TRUE(climber->_pants->activeSelf()) << "the trousers on the way were missed";
    EXPECT_TRUE(climber->_shirt->activeSelf()) << "the shirt on the way was missed";
    ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    EXPECT_FALSE(play.PopupOpen(PopupTypes::SecondChanceRetryPopup));
    // The saved level moving past the starting index shows that the win was recorded.
    EXPECT_GT(play.SavedLevel(), index);
}

TEST_F(RopeDropMainSceneTest, AShortTapPutsTheSwingsOutOfStepIntoAPotAndNoThanksMovesOn) {
    engine::Ref<RopeDropCharacter> climber(Climber());
    // A quarter second drops him about 5 units, which shifts every later swing off the heights
    // that the uninterrupted hold passes through.
    play.Hold(kFinger, kFinger, 0.25, 1);
    tw.StepSeconds(1.0);
    EXPECT_FALSE(climber->_swinging) << "the tap did not bring him back to the wall";
    play.Hold(kFinger, kFinger, 2.5, 1);
    ASSERT_TRUE(climber);
    EXPECT_FALSE(climber->_interactable) << "he swung past the pot";
    ASSERT_TRUE(
        play.StepUntil([&] { return play.PopupOpen(PopupTypes::SecondChanceRetryPopup); }, 3));
    // Gives the popup a moment before its button is tapped.
    tw.StepSeconds(0.6);
    play.Tap("NoThanksButton");
    ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    // Declining the second chance still moves the player on to a later level.
    EXPECT_GT(play.SavedLevel(), index);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
