/*
 * Plays the gallery template by taps projected from the photos' positions, and checks sliding, tap
 * blocking, the countdown and both verdicts against the clock. The fixture starts a round at a
 * chosen level index and notes when it finishes or asks for the second chance. The last test
 * builds small templates of its own to reach the content errors.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/levels/level_ids.h"
#include "core/testing/game_core_scene.h"
#include "engine/backend/input_replay.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/haptics/haptics.h"
#include "engine/physics/pointer_raycaster.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/pointer.h"
#include "engine/testing/test_world.h"
#include "minigames/phonegalleryclean/phone_gallery_clean_mini_game.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::Vector3;

// The two times start at -1 and are set only by their events, so a negative value means that the
// event never came.
class PhoneGalleryCleanTest : public ::testing::Test {
protected:
    // Photos are found by the physics ray cast, as in the game.
    void TearDown() override { engine::UninstallPhysicsPointerRaycaster(); }
    // Not part of SetUp because each test picks its level index. The listeners go in before
    // activation, and the screen can be read only after it, as that is when the round chooses one.
    void Start(int levelIndex) {
        engine::InstallPhysicsPointerRaycaster();
        scene.Start();
        game = engine::Instantiate<PhoneGalleryClean_MiniGame>(
            engine::TemplateRef{"templates/phonegalleryclean/phone_gallery_clean.json"});
        ASSERT_NE(game, nullptr);
        game->Finished.Add([this](bool ok, const FinishParameters&) {
            finishedAt = engine::Time::time();
            finishedOk = ok;
        });
        game->RewardedPopupOpening.Add([this] { popupAt = engine::Time::time(); });
        game->ActivateMiniGame(levelIndex, false);
        tw.StepSeconds(0.1);
        screen = game->gameplay()->currentLevel();
        ASSERT_NE(screen, nullptr);
    }
    PhoneGallery_PicBehaviour* Pic(int i) { return screen->pics()[i].get(); }
    void TapPhoto(int i) {
        // Uses the photo's position at the moment of the tap, so it also works after a slide.
        const Vector3 s =
            game->MiniGameCamera()->WorldToScreenPoint(Pic(i)->transform()->position());
        engine::testing::Tap(tw, {s.x, s.y});
    }
    // The open button pressed as a player would.
    void TapDelete(int i) {
        ASSERT_TRUE(Pic(i)->deleteButtonShown()) << "photo " << i << " has no open button";
        tw.StepSeconds(0.25);  // the button grows in
        ASSERT_TRUE(engine::testing::TapOn(tw, Pic(i)->deleteButton()->gameObject()));
    }
    // Finds the first photo whose flag equals the argument, so false looks for a harmless one.
    // Deleted photos are inactive and skipped; -1 means none is left.
    int FirstBad(bool bad) {
        for (int i = 0; i < static_cast<int>(screen->pics().size()); ++i)
            if (Pic(i)->isSikintiliPhoto == bad && screen->pics()[i]->gameObject()->activeSelf())
                return i;
        return -1;
    }

    engine::testing::TestWorld tw;
    core::testing::GameCoreScene scene{
        core::testing::GameCoreScene::RecordsFor({LevelIDs::Ka, LevelIDs::Kb})};
    PhoneGalleryClean_MiniGame* game = nullptr;
    PhoneGallery_PhoneScreen* screen = nullptr;
    double finishedAt = -1;
    double popupAt = -1;
    bool finishedOk = false;
};

TEST_F(PhoneGalleryCleanTest, TheLevelIndexWrapsAroundTheScreens) {
    Start(3);
    EXPECT_EQ(screen->gameObject()->name(), "Screen1");
    EXPECT_EQ(screen->totalSikintiliPhotoCount(), 4);
    EXPECT_EQ(screen->correctPositions().size(), screen->pics().size());
}

// Photo 1 goes, so 2 moves to place 1 and 3 to place 2, while 0 stays. At 0.45 s nothing has moved
// yet, at 0.85 s the slide is over, and at 1.15 s the deleted photo has been switched off.
TEST_F(PhoneGalleryCleanTest, DeletingBSlidesCAndDIntoThePlacesBefore) {
    Start(0);
    ASSERT_GE(screen->pics().size(), 4u);
    // The layout is copied before the deletion, to compare the later positions with.
    const auto places = screen->correctPositions();
    Pic(1)->DeletePic();
    tw.StepSeconds(0.45);
    EXPECT_EQ(Pic(2)->transform()->position(), places[2]) << "the slide waits 0.5 s";
    tw.StepSeconds(0.4);
    EXPECT_NEAR(glm::distance(Pic(0)->transform()->position(), places[0]), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(Pic(2)->transform()->position(), places[1]), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(Pic(3)->transform()->position(), places[2]), 0.f, 1e-4f);
    EXPECT_EQ(screen->remainedPhotos().size(), screen->pics().size() - 1);
    tw.StepSeconds(0.3);
    EXPECT_FALSE(Pic(1)->gameObject()->activeSelf());
}

// An open button switches off its photo's collider, so that a tap on the button can't also hit the
// photo behind it. Opening another photo closes the first and gives its collider back.
TEST_F(PhoneGalleryCleanTest, OnlyOneDeleteButtonIsOpenAndItTakesTheTapsOffItsPhoto) {
    Start(0);
    engine::Haptics::recorder().Clear();
    TapPhoto(0);
    ASSERT_TRUE(Pic(0)->deleteButtonShown());
    EXPECT_FALSE(Pic(0)->boxCollider()->enabled());
    EXPECT_EQ(engine::Haptics::recorder().Lines().back(), "Haptic(Selection)");
    tw.StepSeconds(0.3);
    TapPhoto(2);
    EXPECT_TRUE(Pic(2)->deleteButtonShown());
    EXPECT_FALSE(Pic(0)->deleteButtonShown());
    EXPECT_TRUE(Pic(0)->boxCollider()->enabled());
}

TEST_F(PhoneGalleryCleanTest, TapsDoNothingForASecondAfterADeletion) {
    Start(0);
    const int plain = FirstBad(false);
    // Looks for a second harmless photo after the first, to have one that is still there to tap
    // once the first is deleted.
    int next = plain + 1;
    while (Pic(next)->isSikintiliPhoto) ++next;
    TapPhoto(plain);
    TapDelete(plain);
    EXPECT_FALSE(screen->_touchEnabled);
    EXPECT_EQ(engine::Haptics::recorder().Lines().back(), "Haptic(Failure)");
    // Still inside the one-second block, so the tap below must open nothing. The 0.3 s after it
    // brings the total to 1.1 s, and the same tap works.
    tw.StepSeconds(0.8);  // the others have slid by now
    TapPhoto(next);
    EXPECT_FALSE(Pic(next)->deleteButtonShown());
    tw.StepSeconds(0.3);
    TapPhoto(next);
    EXPECT_TRUE(Pic(next)->deleteButtonShown());
}

// Time running out does not close the gallery at once: one more photo can be opened and its button
// pressed, but the deleted count, the remaining list and the photo itself stay as they were.
TEST_F(PhoneGalleryCleanTest, AfterTheTimeIsUpOneDeletePlaysButCountsForNothing) {
    Start(0);
    // 1 s before the countdown runs, then its 12 s.
    while (!screen->_timeEnds && engine::Time::time() < 20) tw.StepFrame();
    ASSERT_TRUE(screen->_timeEnds);
    const double endedAt = engine::Time::time();
    // One second of delay and twelve of countdown.
    EXPECT_NEAR(endedAt, 13.0, 0.05);
    EXPECT_EQ(game->gameplay()->timer()->timerText()->color(), engine::Color::Red());
    const int bad = FirstBad(true);
    TapPhoto(bad);
    TapDelete(bad);
    EXPECT_EQ(screen->sikintiliPhotoDeleted(), 0);
    EXPECT_EQ(screen->remainedPhotos().size(), screen->pics().size());
    EXPECT_FALSE(screen->_touchEnabled);
    // Longer than the usual one-second block, so the tap that follows shows that touch stays off
    // for good after this delete.
    tw.StepSeconds(1.5);
    EXPECT_TRUE(Pic(bad)->gameObject()->activeSelf());
    TapPhoto(FirstBad(false));
    EXPECT_FALSE(Pic(FirstBad(false))->deleteButtonShown());
    // The loss asks for the second chance 2.5 s after the end, and never finishes by itself.
    // The recording scene has no second-chance screen to show.
    engine::testing::ExpectError noPopup("no screen of kind SecondChanceRetryPopup");
    tw.StepSeconds(1);
    ASSERT_GE(popupAt, 0);
    // Measured from the end of the countdown, not from the late deletion, which must not push the
    // popup back.
    EXPECT_NEAR(popupAt - endedAt, 2.5, 0.05);
    EXPECT_LT(finishedAt, 0);
}

// The flagged photos go one at a time, well inside the countdown. The long wait at the end would
// let a countdown that was still running expire and ask for the second chance.
TEST_F(PhoneGalleryCleanTest, DeletingTheLastFlaggedPhotoWinsAndTheCountdownIsGone) {
    Start(0);
    tw.StepSeconds(1.2);
    EXPECT_EQ(game->gameplay()->timer()->timerText()->text().substr(0, 2), " 1");
    while (screen->sikintiliPhotoDeleted() < screen->totalSikintiliPhotoCount()) {
        const int bad = FirstBad(true);
        // Stops the test if the photos run out before the count is reached, since -1 is no valid
        // photo index.
        ASSERT_GE(bad, 0);
        TapPhoto(bad);
        TapDelete(bad);
        // Each pass waits out the block after a deletion, or the next tap would be ignored.
        tw.StepSeconds(1.1);
    }
    EXPECT_FALSE(game->gameplay()->timer()->timerStarts());
    EXPECT_EQ(game->gameplay()->timer()->timerBehaviour(), nullptr);
    // More than the countdown had left plus the 2.5 s finish delay, so both outcomes would have
    // had time to show.
    tw.StepSeconds(15);
    ASSERT_GE(finishedAt, 0);
    EXPECT_TRUE(finishedOk);
    EXPECT_LT(popupAt, 0) << "the time ran out after the win";
}

TEST_F(PhoneGalleryCleanTest, ALossTornDownBeforeItsPopupOpensNothing) {
    Start(0);
    tw.StepSeconds(1 + 12.1);
    ASSERT_TRUE(screen->_timeEnds);
    engine::Destroy(game->gameObject());
    tw.StepSeconds(3);
    EXPECT_LT(popupAt, 0);
}

// Stepping 3 s lets each pending call come due after its target has gone.
TEST_F(PhoneGalleryCleanTest, AMinigameTornDownMidRoundLeavesItsDelayedCallsNothingToTouch) {
    Start(0);
    // Before the flags (0.5 s) and the countdown (1 s), with a deletion's 1 s block running.
    Pic(1)->DeletePic();
    engine::Destroy(game->gameObject());
    tw.StepSeconds(3);
    EXPECT_LT(popupAt, 0);
    EXPECT_LT(finishedAt, 0);
}

// The first template has a round without screens: the error is logged, and no screen is chosen.
// The second has a screen whose single photo isn't flagged, so it could never be won; InitScreen
// is called on it directly, with no minigame around it.
TEST(PhoneGalleryCleanContent, MissingScreensOrFlaggedPhotosAreContentErrors) {
    engine::testing::TestWorld tw;
    core::testing::GameCoreScene scene{core::testing::GameCoreScene::RecordsFor({LevelIDs::Ka})};
    scene.Start();
    engine::Content::AddTemplate(
        "test/gallery_without_screens.json",
        {{"template",
          {{"name", "Gallery"},
           {"active", false},
           {"components",
            {{{"type", "PhoneGalleryClean_MiniGame"}, {"fields", {{"_gameplay", "./Gameplay"}}}}}},
           {"children",
            {{{"name", "Gameplay"},
              {"components", {{{"type", "PhoneGalleryClean_GamePlay"}}}}}}}}}});
    auto* empty = engine::Instantiate<PhoneGalleryClean_MiniGame>(
        engine::TemplateRef{"test/gallery_without_screens.json"});
    ASSERT_NE(empty, nullptr);
    {
        engine::testing::ExpectError expected("no phone screen to play");
        empty->ActivateMiniGame(4, false);
        // Runs past the one-second countdown delay, to show that a failed start leaves nothing
        // behind that logs a further error.
        tw.StepSeconds(2);
    }
    EXPECT_EQ(empty->gameplay()->currentLevel(), nullptr);

    engine::Content::AddTemplate(
        "test/innocent_screen.json",
        {{"template",
          {{"name", "Innocent"},
           {"components",
            {{{"type", "PhoneGallery_PhoneScreen"}, {"fields", {{"_pics", {"./A"}}}}}}},
           {"children",
            {{{"name", "A"}, {"components", {{{"type", "PhoneGallery_PicBehaviour"}}}}}}}}}});
    auto* innocent = engine::Instantiate<PhoneGallery_PhoneScreen>(
        engine::TemplateRef{"test/innocent_screen.json"});
    ASSERT_NE(innocent, nullptr);
    engine::testing::ExpectError expected("has no compromising photo to delete");
    innocent->InitScreen();
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
