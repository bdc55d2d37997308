/*
 * Drives EasyTutorialHandler in a small scene and checks what reaches TutorialManager and the hand
 * object. Build sets up the overlay, two cameras and two phases for a given level list; the tests
 * then step time and compare Shown with LastHand. They cover the letter filter, cancelling and
 * replacing requests, when positions are read, bad indices, and when a hand can be restarted.
 */
#include "core/game/easy_tutorial_handler.h"

#include <gtest/gtest.h>

#include "core/ui/overlays/tutorial_hand_overlay_ui.h"
#include "core/ui/testing/game_scene.h"
#include "engine/testing/expect_error.h"
#include "engine/ui/image.h"

namespace {

using GameMechBehaviours::Tutorial::EasyTutorialHandler;
using Managers::HandMovementData;
using Managers::TutorialManager;
using UI::Testing::Author;
using Action = HandMovementData::HandActionTypes;
using Loop = HandMovementData::LoopTypes;

// The main scene with the hand overlay and a minigame object carrying two phases:
// phase 0 from A to B, phase 1 from B to A.
class TutorialTest : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    UI::Testing::GameScene scene{tw};
    UI::Overlays::TutorialHandOverlayUI* overlay = nullptr;
    engine::GameObject* hand = nullptr;
    engine::Camera* camera = nullptr;
    engine::Camera* otherCamera = nullptr;
    engine::Transform* a = nullptr;
    engine::Transform* b = nullptr;
    EasyTutorialHandler* handler = nullptr;

    // Has to run before a test uses the handler or the scene objects, because the pointers above
    // are null until then.
    void Build(const std::vector<LevelIDs>& levels) {
        auto* go = scene.UI("TutorialHandOverlayUI", scene.overlays, false);
        overlay = go->AddComponent<UI::Overlays::TutorialHandOverlayUI>();
        hand = scene.UI("Hand", go, false);
        hand->AddComponent<engine::Image>();
        Author(overlay, {{"_type", "TutorialHandOverlayUI"}, {"_handTransform", "hand"}},
               {{"hand", hand}});
        camera = tw.MakeWith<engine::Camera>("GameCamera");
        otherCamera = tw.MakeWith<engine::Camera>("OtherCamera");
        a = tw.Make("A")->transform();
        b = tw.Make("B")->transform();
        a->set_position({1, 0, 5});
        b->set_position({2, 0, 5});
        handler = tw.MakeWith<EasyTutorialHandler>("Minigame");
        // The phases differ in action, Drag for 0 and Click for 1, so a test can tell from
        // LastHand which one was shown.
        handler->tutorialPhases().push_back({camera, Action::Drag, a, b, Loop::Normal, 1.f});
        handler->tutorialPhases().push_back({camera, Action::Click, b, a, Loop::None, 0.5f});
        scene.SetLevels(levels);
        scene.Start();
    }
    // Looks at the hand object's own flag; the overlay can be open while the hand is hidden.
    bool Shown() const { return hand->activeSelf(); }
};

TEST_F(TutorialTest, TheOverlayIsOpenedOnceAtStartUpAndStaysOpen) {
    Build({LevelIDs::Ga});
    EXPECT_TRUE(TutorialManager::IsInitialized());
    EXPECT_TRUE(scene.ui->IsOverlayOpen(OverlayTypes::TutorialHandOverlayUI));
    EXPECT_FALSE(Shown());
}

struct LetterCase {
    LevelIDs level;
    bool shows;
};
class TutorialLetterTest : public TutorialTest,
                           public ::testing::WithParamInterface<LetterCase> {};

// For unlisted letters LastHand stays empty too, so the request is dropped rather than recorded
// and hidden. The second request checks that the custom camera path obeys the same filter.
TEST_P(TutorialLetterTest, OnlyListedLettersShowTheHand) {
    Build({GetParam().level});
    handler->ShowTutorial(0, 0.f);
    tw.StepFrames(2);
    EXPECT_EQ(Shown(), GetParam().shows);
    EXPECT_EQ(TutorialManager::LastHand().has_value(), GetParam().shows);
    handler->ShowWithCustomCamera(1, otherCamera, 0.f);
    tw.StepFrames(2);
    EXPECT_EQ(Shown(), GetParam().shows);
}

// The built-in list holds L, S and W. Wc shows the hand although the other listed cases end in
// "a", so the letter decides and not the suffix.
INSTANTIATE_TEST_SUITE_P(Letters, TutorialLetterTest,
                         ::testing::Values(LetterCase{LevelIDs::La, true},
                                           LetterCase{LevelIDs::Sa, true},
                                           LetterCase{LevelIDs::Wc, true},
                                           LetterCase{LevelIDs::Ga, false},
                                           LetterCase{LevelIDs::Ba, false},
                                           LetterCase{LevelIDs::Aa, false}));

TEST_F(TutorialTest, FinishBeforeTheDelayEndsNeverShowsTheHand) {
    Build({LevelIDs::Wa});
    // The hand is due at 1.5 s and Finish comes at 1.0 s. Stepping on to 3.0 s passes the due
    // time, so a call that survived the cancel would be seen.
    handler->ShowTutorial(0, 1.5f);
    tw.StepSeconds(1.0);
    EXPECT_TRUE(handler->HasPendingShow());
    handler->Finish();
    tw.StepSeconds(2.0);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(TutorialManager::LastHand().has_value());
    EXPECT_TRUE(TutorialManager::IsAlreadyFinished());
}

TEST_F(TutorialTest, ANewRequestReplacesThePendingOne) {
    Build({LevelIDs::Wa});
    // The first request is due at 1.0 s and the second at 2.0 s. Nothing at 1.5 s means the first
    // was cancelled; Click at 2.5 s means phase 1 was shown.
    handler->ShowTutorial(0, 1.f);
    handler->ShowTutorial(1, 2.f);
    tw.StepSeconds(1.5);
    EXPECT_FALSE(Shown());
    tw.StepSeconds(1.0);
    ASSERT_TRUE(TutorialManager::LastHand().has_value());
    EXPECT_EQ(TutorialManager::LastHand()->HandActionType, Action::Click);
}

TEST_F(TutorialTest, ShowTutorialReadsPositionsWhenItFiresCustomCameraAtTheCall) {
    Build({LevelIDs::Wa});
    // Phase 1 starts at B. B moves from x = 2 to x = 7 during the delay, and the hand starts at 7
    // because the phase is converted when the call fires.
    handler->ShowTutorial(1, 0.5f);
    b->set_position({7, 0, 5});
    tw.StepSeconds(1.0);
    ASSERT_TRUE(TutorialManager::LastHand().has_value());
    EXPECT_EQ(TutorialManager::LastHand()->StartWorldPos, engine::Vector3(7, 0, 5));
    EXPECT_EQ(TutorialManager::LastHand()->RenderingCam.get(), camera);

    // Here the data is taken at once, with B at x = 7, so the move to 9 during the delay has no
    // effect.
    handler->ShowWithCustomCamera(1, otherCamera, 2.f);
    b->set_position({9, 0, 5});
    tw.StepSeconds(2.5);
    EXPECT_EQ(TutorialManager::LastHand()->StartWorldPos, engine::Vector3(7, 0, 5));
    EXPECT_EQ(TutorialManager::LastHand()->RenderingCam.get(), otherCamera);
}

TEST_F(TutorialTest, AnIndexOutsideThePhasesIsReportedWhenTheConversionRuns) {
    engine::testing::ExpectError expected1("EasyTutorialHandler: phase 5 of 2 on \"Minigame\"");
    engine::testing::ExpectError expected2("EasyTutorialHandler: phase -1 of 2 on \"Minigame\"");
    Build({LevelIDs::Wa});
    // The lookup waits for the delay, so the log has no error right after the call and has one
    // after a second.
    handler->ShowTutorial(5, 0.5f);
    EXPECT_FALSE(tw.log().Contains("ArgumentOutOfRangeException"));
    tw.StepSeconds(1.0);
    EXPECT_TRUE(tw.log().Contains("ArgumentOutOfRangeException"));
    // Cleared so that the next check cannot pass on the first error. The custom camera call looks
    // its phase up at once, so no time is stepped before the check.
    tw.log().Clear();
    handler->ShowWithCustomCamera(-1, otherCamera, 0.5f);
    EXPECT_TRUE(tw.log().Contains("ArgumentOutOfRangeException"));
    EXPECT_FALSE(Shown());
}

TEST_F(TutorialTest, RestartShowsTheLastHandOnlyIfNothingHidItAndItsCameraLives) {
    Build({LevelIDs::Wa, LevelIDs::Wb});
    handler->ShowTutorial(0, 0.f);
    tw.StepFrames(2);
    // Hiding through the overlay leaves the recorded hand in place, so a restart brings it back.
    // Hiding through TutorialManager, as below, prevents that.
    overlay->HideHand();  // as the chest room leaves it
    TutorialManager::RestartTutorialHand();
    EXPECT_TRUE(Shown());

    TutorialManager::HideHand();  // the level completed
    TutorialManager::RestartTutorialHand();
    EXPECT_FALSE(Shown());

    // Shown afresh so that a hand is recorded again; the restart then fails only because its
    // camera was destroyed.
    handler->ShowTutorial(0, 0.f);
    tw.StepFrames(2);
    overlay->HideHand();
    engine::DestroyImmediate(camera->gameObject());
    TutorialManager::RestartTutorialHand();
    EXPECT_FALSE(Shown());
}

TEST_F(TutorialTest, TheLastHandSurvivesListedLevelsAndIsForgottenByAnUnlistedOne) {
    // The order matters: La is listed and keeps the hand, Ga is not and clears it, and Wb is
    // listed again, so the failed restart there comes from the lost hand and not from the filter.
    Build({LevelIDs::Wa, LevelIDs::La, LevelIDs::Ga, LevelIDs::Wb});
    handler->ShowTutorial(0, 0.f);
    tw.StepFrames(2);
    auto nextLevel = [] {
        GameManager::LevelManager()->LoadNextLevel();
        Managers::LevelManager::LevelSessionStarted.Raise();  // as the host relays it
    };
    nextLevel();
    EXPECT_TRUE(TutorialManager::LastHand().has_value());
    nextLevel();
    EXPECT_FALSE(TutorialManager::LastHand().has_value());
    // Hides the hand object first, so the last check sees only what the restart does.
    overlay->HideHand();
    nextLevel();
    TutorialManager::RestartTutorialHand();
    EXPECT_FALSE(Shown());
}

}  // namespace
