// PhoneGalleryClean in the shipped main scene, played by taps on the photos and their buttons.
#include <gtest/gtest.h>

#include "core/ui/ui_types.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/pointer_raycaster.h"
#include "engine/render/camera.h"
#include "engine/testing/pointer.h"
#include "minigames/phonegalleryclean/phone_gallery_clean_mini_game.h"
#include "minigames/testing/main_scene_play.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames {
namespace {

// Plays the whole flow from the main scene. Set-up waits until the screen accepts taps, because a
// tap sent earlier would do nothing and the test would fail for the wrong reason.
class PhoneGalleryCleanMainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::InstallPhysicsPointerRaycaster();
        ASSERT_TRUE(play.StartAt("Ka")) << "Ka did not start";
        ASSERT_NE(Game(), nullptr);
        // Kept from before the round, so that the tests can show the saved level has moved past
        // it.
        index = play.LevelIndex();
        ASSERT_TRUE(play.StepUntil([&] { return Screen() && Screen()->_touchEnabled; }, 3));
        tw.StepSeconds(0.6);
    }
    void TearDown() override { engine::UninstallPhysicsPointerRaycaster(); }
    PhoneGalleryClean_MiniGame* Game() {
        return dynamic_cast<PhoneGalleryClean_MiniGame*>(play.Game());
    }
    // Gives null until the game, its round and its screen all exist, so it can be polled while the
    // level is still starting.
    PhoneGallery_PhoneScreen* Screen() {
        return Game() && Game()->gameplay() ? Game()->gameplay()->currentLevel() : nullptr;
    }
    // Taps the photo where the camera shows it, then its DELETE button once it has grown in.
    void Delete(PhoneGallery_PicBehaviour* pic) {
        // Projected anew for each photo, since earlier deletions slide the remaining ones to other
        // places.
        const engine::Vector3 s =
            Game()->MiniGameCamera()->WorldToScreenPoint(pic->transform()->position());
        engine::testing::Tap(tw, {s.x, s.y});
        ASSERT_TRUE(pic->deleteButtonShown()) << pic->gameObject()->name() << " did not open";
        tw.StepSeconds(0.3);
        ASSERT_TRUE(engine::testing::TapOn(tw, pic->deleteButton()->gameObject()));
        // Outlasts the second after a deletion in which taps do nothing, so the next photo can be
        // tapped at once.
        tw.StepSeconds(1.1);
    }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    minigames::testing::MainScenePlay play{tw};
    int index = -1;
};

// The popup comes only after the 2.5 s finish delay, which the 6 s limit leaves room for.
TEST_F(PhoneGalleryCleanMainSceneTest, DeletingTheFlaggedPhotosInTimeWins) {
    for (const auto& ref : Screen()->pics())
        if (ref->isSikintiliPhoto) Delete(ref.get());
    EXPECT_EQ(Screen()->sikintiliPhotoDeleted(), Screen()->totalSikintiliPhotoCount());
    ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    EXPECT_GT(play.SavedLevel(), index);
}

TEST_F(PhoneGalleryCleanMainSceneTest, RunningOutOfTimeLosesAndDecliningTheSecondChanceMovesOn) {
    // One wrong photo on the way costs only time.
    for (const auto& ref : Screen()->pics())
        if (!ref->isSikintiliPhoto) {
            Delete(ref.get());
            break;
        }
    // The countdown starts 1 s in and runs 12 s, so 15 s from here is ample.
    ASSERT_TRUE(play.StepUntil([&] { return Screen()->_timeEnds; }, 15)) << "no time-out";
    ASSERT_TRUE(
        play.StepUntil([&] { return play.PopupOpen(PopupTypes::SecondChanceRetryPopup); }, 4));
    // Gives the popup time to settle before its button is tapped.
    tw.StepSeconds(0.6);
    play.Tap("NoThanksButton");
    ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    // Declining after a loss still advances the saved level, just as a win does.
    EXPECT_GT(play.SavedLevel(), index);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
