// OneNightEscaper in the shipped main scene, through scripted taps on the screen.
#include <gtest/gtest.h>

#include "core/ui/ui_types.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "minigames/onenightescaper/one_night_escaper_minigame_manager.h"
#include "minigames/testing/main_scene_play.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames {
namespace {

// Starts the minigame under the id "Xa" and remembers its level index for the check at the end.
// Game and Man look the objects up afresh on each call and give null when there is none.
class OneNightEscaperMainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(play.StartAt("Xa")) << "Xa did not start";
        ASSERT_NE(Game(), nullptr);
        index = play.LevelIndex();
    }
    OneNightEscaperMinigameManager* Game() {
        return dynamic_cast<OneNightEscaperMinigameManager*>(play.Game());
    }
    OneNightEscaperPlayboyController* Man() {
        auto* g = Game();
        auto* level = g ? g->CurrentLevel() : nullptr;
        return level ? level->PlayboyController.get() : nullptr;
    }
    // One tap drives both halves of the game: the press takes the step and the lift 0.05 s later
    // starts the cooldown.
    void TapTheScreen() { play.Play("at 0 down 225 400\nat 0.05 up 225 400\n"); }
    void ExpectNextLevel() {
        ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 6));
        // The progress must be saved while the popup is still open, before the next level loads.
        EXPECT_GT(play.SavedLevel(), index);
        ASSERT_TRUE(play.StepUntil([&] { return play.LevelIndex() == index + 1; }, 10))
            << "the next level did not start";
    }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    // Built from tw, so it has to be declared after it.
    minigames::testing::MainScenePlay play{tw};
    int index = -1;
};

TEST_F(OneNightEscaperMainSceneTest, TiptoeingWithPausesForTheMeterGetsHimOut) {
    engine::Ref<OneNightEscaperPlayboyController> man(Man());
    ASSERT_TRUE(man);
    engine::Ref<NoiseMeterBehaviour> meter(Game()->Meter());
    bool escaped = false;
    man->OnEscaped.Add([&] { escaped = true; });
    // The limit of 60 steps ends the test if he never reaches the door.
    for (int steps = 0; steps < 60 && !escaped; ++steps) {
        // A press before he is ready is ignored, so tapping early would lose the step.
        ASSERT_TRUE(play.StepUntil([&] { return man->IsReady() || escaped; }, 3));
        if (escaped) break;
        TapTheScreen();
        // The needle back at quiet before the next step.
        play.StepUntil([&] { return meter->CurrentPercentage() <= 0.f || escaped; }, 5);
        // An escape disables the meter as well, so a disabled meter means a fail only when he has
        // not escaped.
        ASSERT_TRUE(meter->IsEnabled() || escaped) << "she woke up";
    }
    ASSERT_TRUE(escaped) << "still walking at point " << man->CurrentIndex();
    ExpectNextLevel();
}

TEST_F(OneNightEscaperMainSceneTest, RushingWakesHerAndDecliningTheSecondChanceMovesOn) {
    auto* man = Man();
    ASSERT_NE(man, nullptr);
    // Here no tap waits for the meter to fall. Both endings disable the man, so it is the popup
    // below that shows he was caught.
    for (int taps = 0; taps < 60 && man->IsEnabled(); ++taps) {
        ASSERT_TRUE(play.StepUntil([&] { return man->IsReady() || !man->IsEnabled(); }, 3));
        // The wait also ends when he is disabled, hence the second look before tapping.
        if (man->IsEnabled()) TapTheScreen();
    }
    ASSERT_TRUE(
        play.StepUntil([&] { return play.PopupOpen(PopupTypes::SecondChanceRetryPopup); }, 4));
    // While the second chance is on offer the game must still be open.
    EXPECT_FALSE(Game()->IsFinished());
    tw.StepSeconds(0.6);
    play.Tap("NoThanksButton");
    // Declining has to advance the saved level just as an escape does.
    ExpectNextLevel();
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
