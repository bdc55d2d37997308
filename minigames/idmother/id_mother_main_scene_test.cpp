// IDMother in the shipped main scene, through scripted taps.
#include <gtest/gtest.h>

#include "core/ui/ui_types.h"
#include "engine/ui/button.h"
#include "minigames/idmother/id_mother_minigame_manager.h"
#include "minigames/idmother/id_mother_stamp_manager.h"
#include "minigames/testing/main_scene_play.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames {
namespace {

// Each test starts at level "Pa" and acts through named taps; the game's own objects are read to
// learn when to tap, which side is right and whether the tap counted.
class IDMotherMainSceneTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(play.StartAt("Pa")) << "Pa did not start"; }

    // Null when no minigame or one of another type is running, so Ready checks it on each poll.
    IDMotherMinigameManager* Game() { return dynamic_cast<IDMotherMinigameManager*>(play.Game()); }
    // Waits for a pair at the desk and the buttons grown to full size.
    bool Ready() {
        const bool ready = play.StepUntil(
            [this] {
                auto* g = Game();
                auto* b = g && g->Stamps() ? g->Stamps()->Buttons().RealButton.get() : nullptr;
                return b && b->interactable();
            },
            10);
        // The buttons turn interactable before they have finished growing, hence the extra time.
        tw.StepSeconds(0.3);
        return ready;
    }
    // Taps the button of the woman who is (or is not) the mother of the pair at the desk.
    void Pick(bool theMother) {
        ASSERT_TRUE(Ready());
        auto* stamps = Game()->Stamps();
        const int before = stamps->Index();
        const bool motherOnLeft = stamps->Pairs()[static_cast<size_t>(before)].Left->IsRealMother;
        // With the mother on the right and a wrong pick wanted, false == false chooses the left
        // button, which is the other woman.
        play.Tap(motherOnLeft == theMother ? "LeftMotherButton" : "RightMotherButton");
        // Stamp raises the index during the press itself, so an unchanged index means that no pick
        // was made.
        ASSERT_EQ(stamps->Index(), before + 1) << "the tap missed the button";
    }
    void ExpectNextLevel(int index) {
        ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 6));
        EXPECT_GT(play.SavedLevel(), index);
        ASSERT_TRUE(play.StepUntil([&] { return play.LevelIndex() == index + 1; }, 10))
            << "the next level did not start";
    }

    // Declared before play, which is built on it, and therefore destroyed after it.
    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    minigames::testing::MainScenePlay play{tw};
};

TEST_F(IDMotherMainSceneTest, PickingTheMotherWins) {
    const int index = play.LevelIndex();
    Pick(true);
    ExpectNextLevel(index);
}

// The popup comes kFailPopupDelay, 2 s, after the wrong pick. Declining it must still save
// progress and lead on to the next level, just as a win does.
TEST_F(IDMotherMainSceneTest, AWrongPickLosesAndTheSecondChanceIsDeclined) {
    const int index = play.LevelIndex();
    Pick(false);
    ASSERT_TRUE(
        play.StepUntil([&] { return play.PopupOpen(PopupTypes::SecondChanceRetryPopup); }, 3));
    tw.StepSeconds(0.6);
    play.Tap("NoThanksButton");
    ExpectNextLevel(index);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
