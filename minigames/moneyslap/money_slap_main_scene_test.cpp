// MoneySlap in the shipped main scene, its fight paced by the authored animators, played by
// scripted taps: through the door and the fight, or through the door and then no more.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/ui/tutorial_manager.h"
#include "core/ui/ui_types.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/testing/test_world.h"
#include "minigames/moneyslap/characters_controller.h"
#include "minigames/moneyslap/health_bar.h"
#include "minigames/moneyslap/money_slap_minigame.h"
#include "minigames/testing/main_scene_play.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using Managers::TutorialManager;

// Starts the level for each test and turns the fight's phase events into flags, which the tests
// poll while they step the scene.
class MoneySlapMainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(play.StartAt("Sa")) << "Sa did not start";
        ASSERT_NE(Game(), nullptr);
        index = play.LevelIndex();
        // A phase start is a passing event, so the flag keeps it for StepUntil to find later.
        Fight()->Phase1Started.Add([this] {
            doorPhase = true;
            handAtDoor = HandShown();
        });
        Fight()->Phase2Started.Add([this] {
            fightPhase = true;
            handAtFight = HandShown();
        });
    }
    // Null if another kind of minigame is running; SetUp asserts against that once, and Fight()
    // relies on it.
    MoneySlapMinigame* Game() { return dynamic_cast<MoneySlapMinigame*>(play.Game()); }
    MoneySlap::CharactersController* Fight() { return Game()->charController(); }
    void Tap() { play.Play("at 0 down 225 380\nat 0.05 up 225 380"); }
    static bool HandShown() {
        return TutorialManager::LastHand().has_value() && !TutorialManager::IsAlreadyFinished();
    }
    // Taps four times a second until `done`.
    bool TapUntil(const std::function<bool()>& done, double seconds) {
        // A press of 0.05 s and a wait of up to 0.2 s make up the 0.25 s step, so 12 seconds allow
        // at most 48 taps.
        for (double t = 0; t < seconds; t += 0.25) {
            if (done()) return true;
            Tap();
            if (play.StepUntil(done, 0.2)) return true;
        }
        return done();
    }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    // Built from tw, so tw must be declared above it; it is also destroyed before tw.
    minigames::testing::MainScenePlay play{tw};
    int index = -1;
    bool doorPhase = false, fightPhase = false;
    bool handAtDoor = false, handAtFight = false;
};

TEST_F(MoneySlapMainSceneTest, TappingThroughTheDoorAndTheFightWins) {
    ASSERT_TRUE(play.StepUntil([&] { return doorPhase; }, 5)) << "the intro did not end";
    // The phase's handler asks for the hand; a frame passes before the check.
    tw.StepFrame();
    EXPECT_TRUE(HandShown()) << "the door's hand";
    ASSERT_TRUE(TapUntil([&] { return fightPhase; }, 12))
        << "door hits " << Fight()->doorHitCount();
    // Three blows and a kick open the door, but further taps may kick again before the fight
    // starts, so the count has no upper bound here.
    EXPECT_GE(Fight()->doorHitCount(), 4);
    tw.StepFrame();
    EXPECT_TRUE(HandShown()) << "the fight's hand";
    // Copied now, while the hand is up, to show below that the fight's hand is not at the door's
    // point.
    const engine::Vector3 fightHand = TutorialManager::LastHand()->StartWorldPos;
    ASSERT_TRUE(TapUntil([&] { return Fight()->gameFinished(); }, 10));
    EXPECT_FALSE(HandShown());
    EXPECT_NE(fightHand, Game()->transform()->Find("Door/Leaf/HandPoint")->position());
    // newHealth is the target, so it is already final while the bar is still sliding.
    EXPECT_LE(Fight()->cheaterHealthBar()->newHealth(), 0.f);
    EXPECT_GT(Fight()->cheatedHealthBar()->newHealth(), 0.f);
    ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 8));
    EXPECT_FALSE(play.PopupOpen(PopupTypes::SecondChanceRetryPopup));
    EXPECT_GT(play.SavedLevel(), index);
}

// With no taps in the fight the cheater keeps striking by himself, 15 points a blow, so the
// seventh takes the player from 10 to -5.
TEST_F(MoneySlapMainSceneTest, StandingStillInTheFightLosesAndDecliningTheSecondChanceMovesOn) {
    ASSERT_TRUE(play.StepUntil([&] { return doorPhase; }, 5));
    ASSERT_TRUE(TapUntil([&] { return fightPhase; }, 12));
    ASSERT_TRUE(
        play.StepUntil([&] { return play.PopupOpen(PopupTypes::SecondChanceRetryPopup); }, 15))
        << "player at " << Fight()->cheatedHealthBar()->newHealth();
    EXPECT_TRUE(Fight()->gameFinished());
    EXPECT_FLOAT_EQ(Fight()->cheaterHealthBar()->newHealth(), 100.f);
    tw.StepSeconds(0.6);
    play.Tap("NoThanksButton");
    ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    // Losing and declining still moves the saved level on.
    EXPECT_GT(play.SavedLevel(), index);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
