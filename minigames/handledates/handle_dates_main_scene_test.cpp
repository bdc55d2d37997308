// HandleDates in the shipped main scene, through scripted drags and taps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/ui/ui_types.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "minigames/handledates/handle_dates_chat_interaction_controller.h"
#include "minigames/handledates/handle_dates_level_manager.h"
#include "minigames/handledates/handle_dates_meet_area.h"
#include "minigames/handledates/handle_dates_minigame_manager.h"
#include "minigames/handledates/handle_dates_playboy_controller.h"
#include "minigames/testing/main_scene_play.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames {
namespace {

// Fixture that plays the real scene through simulated input and reads the game's state only to aim
// and to check. Begin must come first in each test, since Level and Playboy follow pointers
// without checking them and ExpectNextLevel compares against the index stored there.
class HandleDatesMainSceneTest : public ::testing::Test {
protected:
    // The cast in Game gives null for another kind of minigame, so the second assertion also
    // proves that the code started the right one. A fatal assertion here leaves only this helper,
    // not the calling test.
    void Begin(const std::string& code) {
        ASSERT_TRUE(play.StartAt(code)) << code << " did not start";
        ASSERT_NE(Game(), nullptr);
        index = play.LevelIndex();
        tw.StepSeconds(1);
    }
    HandleDatesMinigameManager* Game() {
        return dynamic_cast<HandleDatesMinigameManager*>(play.Game());
    }
    HandleDatesLevelManager* Level() { return Game()->CurrentLevel(); }
    HandleDatesPlayboyController* Playboy() { return Level()->PlayboyController.get(); }
    // Steers the playboy with the d-pad straight at the area until its date opens.
    void WalkTo(HandleDatesMeetArea* area) {
        const engine::Vector3 from = Playboy()->transform()->position();
        const engine::Vector3 to = area->transform()->position();
        // Height is dropped: world x and z become the stick's x and y.
        const engine::Vector2 way{to.x - from.x, to.z - from.z};
        const float length = std::sqrt(way.x * way.x + way.y * way.y);
        const engine::Vector2 start{225, 300};
        // The finger is held 60 units from its start in the walking direction, for the travel time
        // plus 0.2. A distance of 6 at speed 3 gives 6 / 3 + 0.2 = 2.2.
        play.Hold(start, start + way / length * 60.f, length / Playboy()->Speed() + 0.2, 6);
        ASSERT_TRUE(play.StepUntil(
            [&] {
                // Waiting is set as soon as the date starts, while the panel may still be growing.
                // Checking the scale as well keeps the next tap from coming before the panel is
                // open.
                return area->Waiting &&
                       Game()->Chat()->ChatParent->transform()->localScale().x > 0.99f;
            },
            3))
            << "the date at " << area->gameObject()->name() << " did not open";
    }
    // Used after a win and after a declined second chance alike: both must save progress and move
    // on by exactly one level.
    void ExpectNextLevel() {
        ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 8));
        EXPECT_GT(play.SavedLevel(), index);
        ASSERT_TRUE(play.StepUntil([&] { return play.LevelIndex() == index + 1; }, 10))
            << "the next level did not start";
    }

    // Declared before play, which is built from a reference to it. Members are constructed in this
    // order and destroyed in reverse, so the world outlives the player that uses it.
    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    minigames::testing::MainScenePlay play{tw};
    int index = -1;
};

// Visits the areas in list order and gives one positive answer for each exchange, so a date that
// needs more or fewer answers than its ChatSpeeches shows up as not won.
TEST_F(HandleDatesMainSceneTest, WalkingToEveryDateAndAnsweringRightWins) {
    Begin("Fa");
    for (auto& ref : Level()->MeetAreas) {
        auto* area = ref.get();
        WalkTo(area);
        for (size_t k = 0; k < area->ChatSpeeches.size(); ++k) {
            play.Tap("PositiveButton");
            tw.StepSeconds(1.4);
        }
        ASSERT_FALSE(area->Waiting) << area->gameObject()->name() << " was not won";
        tw.StepSeconds(0.5);
    }
    // The end has to be polled for: after the last date come the 0.3 s win delay and the 1.7 s
    // dance, so FinishMiniGame is called about 2 s later.
    ASSERT_TRUE(play.StepUntil([&] { return Game()->IsFinished(); }, 5));
    EXPECT_TRUE(Game()->IsFinishedSuccessfully());
    ExpectNextLevel();
}

// One wrong answer on the first date is enough to lose. Turning down the second chance must still
// lead to the next level instead of repeating this one.
TEST_F(HandleDatesMainSceneTest, AWrongAnswerAndADeclinedSecondChanceLoses) {
    Begin("Fb");
    WalkTo(Level()->MeetAreas.front().get());
    play.Tap("NegativeButton");
    ASSERT_TRUE(
        play.StepUntil([&] { return play.PopupOpen(PopupTypes::SecondChanceRetryPopup); }, 5));
    tw.StepSeconds(0.6);
    play.Tap("NoThanksButton");
    ExpectNextLevel();
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
