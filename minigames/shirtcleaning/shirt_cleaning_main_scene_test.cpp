// ShirtCleaning in the shipped main scene, through scripted drags.
#include <gtest/gtest.h>

#include "core/ui/ui_types.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/paint/change_counter.h"
#include "minigames/shirtcleaning/shirt_cleaning_minigame_manager.h"
#include "minigames/testing/drag_route.h"
#include "minigames/testing/main_scene_play.h"
#include "services/ads/ad_result.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames {
namespace {

// Starts the main scene at level Ia for each test and remembers the level's index, so that moving
// on can be checked as index + 1. Game and Find look their objects up on every call and keep no
// pointer, so they still work after the restart in the last test.
class ShirtCleaningMainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(play.StartAt("Ia")) << "Ia did not start";
        ASSERT_NE(Game(), nullptr);
        index = play.LevelIndex();
    }
    ShirtCleaningMinigameManager* Game() {
        // Null if no game is running or if it is a different minigame.
        return dynamic_cast<ShirtCleaningMinigameManager*>(play.Game());
    }
    // The path is relative to the game's own transform; a missing game or path gives null.
    engine::GameObject* Find(const std::string& path) {
        auto* g = Game();
        auto* t = g ? g->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    // One finger over the three lipstick marks.
    void ScrubTheMarks() {
        minigames::testing::DragRoute route;
        const engine::Vector3 at = Find("Tools/Target")->transform()->localPosition();
        route.from = {at.x, at.y};
        route.unitsPerPixel = 0.01f;
        play.Play(route.Script({{-0.59f, 0.26f}, {0.56f, -0.28f}, {-0.42f, -0.73f}}));
    }
    void ExpectNextLevel() {
        ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 6));
        // Progress must already be saved while the popup is open, before the next level starts.
        EXPECT_GT(play.SavedLevel(), index);
        ASSERT_TRUE(play.StepUntil([&] { return play.LevelIndex() == index + 1; }, 10))
            << "the next level did not start";
    }

    // Declared before play, which is built from it; members are destroyed in reverse order, so
    // play goes first.
    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    minigames::testing::MainScenePlay play{tw};
    int index = -1;
};

// The same route serves both phases: the first pass must bring out the brush, and the second must
// end the game by the time the drag is over.
TEST_F(ShirtCleaningMainSceneTest, SprayingAndScrubbingTheShirtWins) {
    tw.StepSeconds(1);
    ScrubTheMarks();
    ASSERT_TRUE(play.StepUntil([&] { return Find("Tools/Holder/Brush")->activeSelf(); }, 1))
        << "the spray phase did not end";
    ScrubTheMarks();
    ASSERT_TRUE(Game()->ended())
        << "brush count " << Find("BrushCounter")->GetComponent<engine::ChangeCounter>()->count();
    ExpectNextLevel();
}

// No drag is made here, so the clock runs out and the retry offer opens.
TEST_F(ShirtCleaningMainSceneTest, RunningOutOfTimeAndDecliningTheSecondChanceMovesOn) {
    ASSERT_TRUE(
        play.StepUntil([&] { return play.PopupOpen(PopupTypes::SecondChanceRetryPopup); }, 30));
    tw.StepSeconds(0.6);
    play.Tap("NoThanksButton");
    ExpectNextLevel();
}

// Losing in the brush phase leaves the shirt partly cleaned, so a true restart shows up as the
// spray being active again, its count at 0 and the brush hidden, all on the same level index.
TEST_F(ShirtCleaningMainSceneTest, TheSecondChanceStartsAStainedShirtOnAFullClock) {
    tw.StepSeconds(1);
    ScrubTheMarks();  // the spray phase ends, then the clock runs out on the brush
    ASSERT_TRUE(
        play.StepUntil([&] { return play.PopupOpen(PopupTypes::SecondChanceRetryPopup); }, 30));
    tw.StepSeconds(0.6);
    play.Tap("RewardedButton");
    ASSERT_TRUE(services.ads().rewardedShowing());
    services.ads().FinishRewarded(AdResult::REWARD);
    // The game is tested for null on every step, since it may be absent while the restart is under
    // way.
    ASSERT_TRUE(play.StepUntil(
        [&] { return Game() && !Game()->ended() && Find("Tools/Holder/Spray")->activeSelf(); }, 3));
    EXPECT_EQ(play.LevelIndex(), index);
    EXPECT_EQ(Find("SprayCounter")->GetComponent<engine::ChangeCounter>()->count(), 0)
        << "the restart kept the cleaned shirt";
    EXPECT_FALSE(Find("Tools/Holder/Brush")->activeSelf());
    // A whole clock again: the loss comes 25 s after the restart, not before.
    tw.StepSeconds(20);
    // 20 s is short of the full 25 s, so a game still running here shows that the spent time was
    // not carried over.
    EXPECT_FALSE(Game()->ended());
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
