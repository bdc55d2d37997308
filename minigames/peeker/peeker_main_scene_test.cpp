// Peeker in the shipped main scene, played by a script that reads the screen: hold while the
// red frame is clear, let go when it glows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/tutorial_manager.h"
#include "core/ui/ui_types.h"
#include "core/util/anim_event_trigger_detector.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/testing/test_world.h"
#include "engine/ui/image.h"
#include "minigames/peeker/peeker_minigame_manager.h"
#include "minigames/testing/main_scene_play.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using Managers::TutorialManager;

// Starts the main scene at La and plays it with one scripted finger at a fixed point. The
// partner's animation events are logged, so the tests can wait for a look instead of counting
// seconds.
class PeekerMainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(play.StartAt("La")) << "La did not start";
        ASSERT_NE(Game(), nullptr);
        index = play.LevelIndex();
        auto* relay = Game()
                          ->transform()
                          ->Find("Partner")
                          ->gameObject()
                          ->GetComponent<Utilities::AnimEventTriggerDetector>();
        relay->AnimEventOccured.Add([this](const std::string& e) { looks.push_back(e); });
    }
    // Null when the running minigame is of another type, which SetUp rules out before a test
    // begins.
    PeekerMinigameManager* Game() { return dynamic_cast<PeekerMinigameManager*>(play.Game()); }
    void Down() { play.Play("at 0 down 225 380"); }
    void Up() { play.Play("at 0 up 225 380"); }
    // The low threshold reports the glow when its fade has barely begun, leaving time to let go
    // before the partner's look counts.
    bool RedGlows() { return Game()->redImage()->color().a > 0.05f; }
    static bool HandShown() {
        return TutorialManager::LastHand().has_value() && !TutorialManager::IsAlreadyFinished();
    }
    // Compares only the latest event, so an earlier look of the same name does not satisfy a wait.
    bool Heard(const std::string& e) const { return !looks.empty() && looks.back() == e; }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    minigames::testing::MainScenePlay play{tw};
    int index = -1;
    std::vector<std::string> looks;
};

TEST_F(PeekerMainSceneTest, PeekingOnlyWhileTheFrameIsClearWins) {
    ASSERT_TRUE(play.StepUntil([&] { return HandShown(); }, 2)) << "no hand after the pan";
    // Mirrors the finger, so that presses and releases alternate although the condition runs again
    // on every poll.
    bool down = false;
    ASSERT_TRUE(play.StepUntil(
        [&] {
            if (Game()->win()) return true;
            if (!down && !RedGlows()) {
                Down();
                down = true;
                EXPECT_TRUE(Game()->inputDown());
            }
            if (down && RedGlows()) {
                Up();
                down = false;
            }
            return false;
        },
        25))
        << "collected " << Game()->counter();
    EXPECT_EQ(Game()->failCount(), 0);
    // The win can come in the middle of a hold, so the finger may still be down here.
    if (down) Up();
    ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 8));
    EXPECT_GT(play.SavedLevel(), index);
}

TEST_F(PeekerMainSceneTest, TheHandShowsAfterThePanAndWhenThePartnerLooksDownUntilTheFirstPress) {
    ASSERT_TRUE(play.StepUntil([&] { return HandShown(); }, 2)) << "no hand after the pan";
    ASSERT_TRUE(play.StepUntil([&] { return Heard("LookingUp"); }, 5));
    // LookingUp finishes the tutorial for the moment; LookDown shows it again as long as nothing
    // has been pressed.
    EXPECT_FALSE(HandShown()) << "the hand stays while the partner looks";
    ASSERT_TRUE(play.StepUntil([&] { return Heard("LookDown"); }, 5));
    tw.StepFrame();
    EXPECT_TRUE(HandShown());
    Down();
    EXPECT_FALSE(HandShown());
    Up();
    ASSERT_TRUE(play.StepUntil([&] { return Heard("LookingUp"); }, 8));
    ASSERT_TRUE(play.StepUntil([&] { return Heard("LookDown"); }, 5));
    tw.StepSeconds(0.5);
    // The press set the manager's own flag, so this LookDown no longer brings the hand back.
    EXPECT_FALSE(HandShown()) << "the first press ended the tutorial";
}

TEST_F(PeekerMainSceneTest, TwoCatchesLoseAndDecliningTheSecondChanceMovesOn) {
    ASSERT_TRUE(play.StepUntil([&] { return HandShown(); }, 2)) << "no hand after the pan";
    Down();
    EXPECT_TRUE(Game()->inputDown());
    // The finger stays down until the partner looks, which is the first catch. It costs half the
    // collected time but does not end the game.
    ASSERT_TRUE(play.StepUntil([&] { return Game()->failCount() == 1; }, 8)) << "not seen";
    Up();
    // Pressed again while the partner still looks.
    Down();
    // A press during the look is a second catch, and the game is finished within that same call.
    EXPECT_TRUE(Game()->finished());
    Up();
    ASSERT_TRUE(
        play.StepUntil([&] { return play.PopupOpen(PopupTypes::SecondChanceRetryPopup); }, 4));
    // The popup is opened by the partner's "Failed" animation event, so this is the last one
    // heard.
    EXPECT_TRUE(Heard("Failed"));
    tw.StepSeconds(0.6);
    play.Tap("NoThanksButton");
    ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    EXPECT_GT(play.SavedLevel(), index);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
