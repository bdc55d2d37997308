// Fingerprint in the shipped main scene, through scripted drags.
#include <gtest/gtest.h>

#include "core/ui/ui_types.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/paint/change_counter.h"
#include "minigames/fingerprint/fingerprint_brush_controller.h"
#include "minigames/fingerprint/fingerprint_minigame_manager.h"
#include "minigames/testing/drag_route.h"
#include "minigames/testing/main_scene_play.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames {
namespace {

// Members are built in the order declared, so the world exists before `play`, which is constructed
// from it.
class FingerprintMainSceneTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(play.StartAt("Ya")) << "Ya did not start"; }
    FingerprintMinigameManager* Game() {
        // Null when the running game is of another type, which the test checks before using it.
        return dynamic_cast<FingerprintMinigameManager*>(play.Game());
    }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    minigames::testing::MainScenePlay play{tw};
};

TEST_F(FingerprintMainSceneTest, DustingThePrintsWins) {
    // Read before playing, because the win moves the level on and the later checks compare against
    // it.
    const int index = play.LevelIndex();
    ASSERT_NE(Game(), nullptr);
    ASSERT_TRUE(play.StepUntil([&] { return Game()->controller()->brushing(); }, 3))
        << "the man never started the game";
    // Outlasts the brush's growth of 0.25 seconds.
    tw.StepSeconds(0.3);
    minigames::testing::DragRoute route;
    // The route starts from the target's actual position, since drags are relative. At 0.01 units
    // per pixel, a move of 0.1 units takes 10 pixels.
    const engine::Vector3 at = Game()->transform()->Find("Brush/Target")->localPosition();
    route.from = {at.x, at.y};
    route.unitsPerPixel = 0.01f;
    play.Play(route.Script({{-0.68f, 0.38f}, {0.26f, -0.09f}, {0.8f, 0.63f}, {-0.33f, -0.68f}}));
    ASSERT_TRUE(Game()->gameFinished()) << "print count "
                                        << Game()
                                               ->transform()
                                               ->Find("PrintCounter")
                                               ->GetComponent<engine::ChangeCounter>()
                                               ->count();
    // The manager holds a win back for 2 seconds, so the popup cannot be expected at once.
    ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    EXPECT_GT(play.SavedLevel(), index);
    // Exactly one level further: a win counted twice would miss this value.
    ASSERT_TRUE(play.StepUntil([&] { return play.LevelIndex() == index + 1; }, 10))
        << "the next level did not start";
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
