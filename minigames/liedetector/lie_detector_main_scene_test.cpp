// LieDetector in the shipped main scene, through scripted taps.
#include <gtest/gtest.h>

#include "core/ui/ui_types.h"
#include "engine/ui/button.h"
#include "minigames/liedetector/interrogation_behaviour.h"
#include "minigames/liedetector/lie_detector_minigame_manager.h"
#include "minigames/testing/main_scene_play.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames {
namespace {

// Plays whole levels by tapping buttons by name, so a tap that lands elsewhere shows up as an
// unchanged score. The tests go on past the verdict to check that the play list advances.
class LieDetectorMainSceneTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(play.StartAt("Ta")) << "Ta did not start"; }

    LieDetectorMinigameManager* Game() {
        // Null while the running game is of another type, which is why the wait below checks it on
        // each step.
        return dynamic_cast<LieDetectorMinigameManager*>(play.Game());
    }
    // Waits for the buttons of the next question, grown to full size.
    bool Ready() {
        const bool ready = play.StepUntil(
            [this] {
                auto* g = Game();
                auto* b = g && g->Interrogation() ? g->Interrogation()->Buttons()._believe.get()
                                                  : nullptr;
                return b && b->interactable();
            },
            5);
        // Buttons turn interactable when their 0.1 s growth starts; 0.15 s more lets them reach
        // full size before the tap.
        tw.StepSeconds(0.15);
        return ready;
    }
    void Answer(bool believe) {
        ASSERT_TRUE(Ready());
        const int before = Game()->Interrogation()->Victim->Score();
        play.Tap(believe ? "BelieveButton" : "DontBelieveButton");
        // A believe adds one to the victim's score and a disbelieve takes one away.
        ASSERT_EQ(Game()->Interrogation()->Victim->Score(), before + (believe ? 1 : -1))
            << "the tap missed the button";
    }
    // After the level-end popup the next level of the play list starts.
    void ExpectNextLevel(int index) {
        ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 6));
        // Progress must be saved by the time the popup is open, before the next level loads.
        EXPECT_GT(play.SavedLevel(), index);
        ASSERT_TRUE(play.StepUntil([&] { return play.LevelIndex() == index + 1; }, 10))
            << "the next level did not start";
    }

    // Declared before `play`, which is built on this world and has to be destroyed first.
    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    minigames::testing::MainScenePlay play{tw};
};

TEST_F(LieDetectorMainSceneTest, DisbelievingTheLiesWins) {
    const int index = play.LevelIndex();
    // The meter reads lie, truth, lie, truth, lie.
    for (bool believe : {false, true, false, true, false}) Answer(believe);
    ExpectNextLevel(index);
}

TEST_F(LieDetectorMainSceneTest, BelievingEverythingLosesAndTheSecondChanceIsDeclined) {
    const int index = play.LevelIndex();
    for (int i = 0; i < 5; ++i) Answer(true);
    ASSERT_TRUE(
        play.StepUntil([&] { return play.PopupOpen(PopupTypes::SecondChanceRetryPopup); }, 4));
    tw.StepSeconds(0.6);
    play.Tap("NoThanksButton");
    // Declining the second chance moves on to the next level too, rather than replaying this one.
    ExpectNextLevel(index);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
