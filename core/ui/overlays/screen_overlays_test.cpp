/*
 * Drives the tutorial hand, the feedback message, the mini-game description and the rate-us pop-up
 * in test worlds, then checks what they leave behind: positions, animator triggers, stored
 * counters and logged errors. Each fixture builds its objects, fills their references by field
 * name through Author, and after that initializes or starts them, so the code under test finds its
 * references set. The tests step the world by hand, which lets them look at a chosen moment
 * between two steps. A RecordingAnimator is used where triggers are counted, and a real animator
 * where the state it reaches matters.
 */
#include <gtest/gtest.h>

#include "core/ui/overlays/android_rate_us.h"
#include "core/ui/overlays/android_rate_us_pop_up_animator_events.h"
#include "core/ui/overlays/feedback_ui.h"
#include "core/ui/overlays/mini_game_description_overlay_ui.h"
#include "core/ui/overlays/tutorial_hand_overlay_ui.h"
#include "core/ui/testing/game_scene.h"
#include "engine/anim/animator_controller.h"
#include "engine/render/screen.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/recording_animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

using engine::testing::RecordingAnimator;
using Managers::HandMovementData;
using Managers::RewardedKeysManager;
using UI::Testing::Author;
using Action = HandMovementData::HandActionTypes;
using Loop = HandMovementData::LoopTypes;

// The hand over a 450 x 800 overlay; an orthographic camera at the origin sees (0, 0, 10) at the
// middle of the screen and (1.40625, 2.5, 10) at three quarters of the way up and across.
class TutorialHandTest : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    UI::Overlays::TutorialHandOverlayUI* overlay = nullptr;
    engine::RectTransform* hand = nullptr;
    RecordingAnimator* animator = nullptr;
    engine::Image* drawing = nullptr;
    engine::Camera* camera = nullptr;
    const engine::Vector3 middle{0, 0, 10};
    // Half the view is 5 units high and 5 * 450 / 800 = 2.8125 wide. This point is therefore at
    // 0.5 + 0.5 * 1.40625 / 2.8125 = 0.75 of the width and 0.5 + 0.5 * 2.5 / 5 = 0.75 of the
    // height, which gives (337.5, 600) in pixels.
    const engine::Vector3 upRight{1.40625f, 2.5f, 10};
    const engine::Vector2 middleOnScreen{225, 400};
    const engine::Vector2 upRightOnScreen{337.5f, 600};

    // The camera must exist before a request is built, and the screen size must match the
    // overlay's sizeDelta, because the hand scales viewport coordinates by the overlay's own
    // rectangle. Both objects start inactive; the hand is switched on by the first movement
    // request.
    void SetUp() override {
        engine::Screen::SetSize(450, 800);
        camera = tw.MakeWith<engine::Camera>("Camera");
        camera->orthographic = true;
        camera->orthographicSize = 5.f;
        auto* go = engine::GameObject::CreateWithRect("TutorialHandOverlayUI");
        static_cast<engine::RectTransform*>(go->transform())->set_sizeDelta({450, 800});
        go->SetActive(false);
        overlay = go->AddComponent<UI::Overlays::TutorialHandOverlayUI>();
        auto* handObject = engine::GameObject::CreateWithRect("Hand", go->transform());
        handObject->SetActive(false);
        hand = static_cast<engine::RectTransform*>(handObject->transform());
        animator = handObject->AddComponent<RecordingAnimator>();
        drawing = handObject->AddComponent<engine::Image>();
        // One object serves all three references: the hand's transform, its animator and its
        // single drawing.
        Author(overlay,
               {{"_handTransform", "hand"}, {"_handAnimator", "hand"}, {"_handGraphics", {"hand"}}},
               {{"hand", handObject}});
        overlay->Initialize();
        overlay->Open();
    }

    // The default time of 1 s makes the timelines below easy to read: a click round lasts 1 s, a
    // drag round 3 s with its two pauses.
    HandMovementData Request(Action action, Loop loop, engine::Vector3 from, engine::Vector3 to,
                             float time = 1.f) {
        return HandMovementData(camera, action, from, to, loop, time);
    }
    engine::Vector2 At() const { return hand->anchoredPosition(); }
    // The tolerance is a distance in pixels. A moving hand needs some slack because steps end on
    // frames, while a resting hand can be held to 1e-3.
    static bool Near(engine::Vector2 a, engine::Vector2 b, float tolerance = 1.f) {
        return glm::length(a - b) <= tolerance;
    }
};

// With no pause the next round follows the end of the last one. The path is about 229 pixels long
// and takes 1 s, so the 10 pixels allowed at the end equal about 0.04 s of travel, which leaves
// room for the restart.
TEST_F(TutorialHandTest, AClickLoopRestartsAsSoonAsEachMovementEnds) {
    overlay->DoHandMovement(Request(Action::Click, Loop::Normal, middle, upRight));
    EXPECT_TRUE(hand->gameObject()->activeSelf());
    EXPECT_EQ(animator->Triggers(), std::vector<std::string>{"Click"});
    EXPECT_TRUE(Near(At(), middleOnScreen));
    tw.StepSeconds(0.5);
    EXPECT_TRUE(Near(At(), (middleOnScreen + upRightOnScreen) * 0.5f, 3.f));
    tw.StepSeconds(0.55);
    // Back at the start a frame or two after the end: no pause between clicks.
    EXPECT_LT(glm::length(At() - middleOnScreen), 10.f);
}

// Equal start and end points still run the loop, here through two restarts in 2.5 s. The single
// trigger shows that a click loop sets it once per request and not once per round.
TEST_F(TutorialHandTest, AClickOnOnePointStaysWhileItPlays) {
    overlay->DoHandMovement(Request(Action::Click, Loop::Normal, middle, middle));
    tw.StepSeconds(2.5);
    EXPECT_TRUE(Near(At(), middleOnScreen, 1e-3f));
    EXPECT_EQ(animator->Triggers(), std::vector<std::string>{"Click"});
}

// The timeline is 0 to 1 s pause, 1 to 2 s movement, 2 to 3 s pause, then the next round. The
// checks fall at 0.9, 1.5, 2.1, 2.9 and 3.1 s, on either side of each change.
TEST_F(TutorialHandTest, ADragPressesWaitsMovesReleasesWaitsAndStartsOver) {
    overlay->DoHandMovement(Request(Action::Drag, Loop::Normal, middle, upRight));
    auto drags = [&] { return animator->recorder().Count(engine::AnimatorCall::Kind::SetTrigger, "Drag"); };
    auto releases = [&] {
        return animator->recorder().Count(engine::AnimatorCall::Kind::SetTrigger, "DragEnd");
    };
    // The action's trigger, then the press of the first movement, before the pause.
    EXPECT_EQ(drags(), 2);
    tw.StepSeconds(0.9);
    EXPECT_TRUE(Near(At(), middleOnScreen));
    tw.StepSeconds(0.6);
    EXPECT_TRUE(Near(At(), (middleOnScreen + upRightOnScreen) * 0.5f, 10.f));
    EXPECT_EQ(releases(), 0);
    tw.StepSeconds(0.6);
    EXPECT_TRUE(Near(At(), upRightOnScreen));
    EXPECT_EQ(releases(), 1);
    // At 2.9 s the hand still rests at the end, released but not yet pressed again.
    tw.StepSeconds(0.8);
    EXPECT_TRUE(Near(At(), upRightOnScreen));
    EXPECT_EQ(drags(), 2);
    tw.StepSeconds(0.2);
    // Jumped back to the start and pressed again.
    EXPECT_TRUE(Near(At(), middleOnScreen));
    EXPECT_EQ(drags(), 3);
}

// The second round swaps the two points, so its press at 3 s puts the hand where it already is.
// After the 1 s pause it travels back, reaching the middle of the path at 4.5 s and the start by
// 5.1 s.
TEST_F(TutorialHandTest, PingPongPressesWhereItIsAndMovesBack) {
    overlay->DoHandMovement(Request(Action::Drag, Loop::PingPong, middle, upRight));
    tw.StepSeconds(3.1);
    EXPECT_TRUE(Near(At(), upRightOnScreen));
    // Pressed at the end at 3 s, it moves back from 4 s to 5 s.
    tw.StepSeconds(1.4);
    EXPECT_TRUE(Near(At(), (middleOnScreen + upRightOnScreen) * 0.5f, 10.f));
    tw.StepSeconds(0.6);
    EXPECT_TRUE(Near(At(), middleOnScreen));
}

TEST_F(TutorialHandTest, NoLoopMovesOnceEvenForADrag) {
    overlay->DoHandMovement(Request(Action::Drag, Loop::None, middle, upRight));
    tw.StepSeconds(1.05);
    EXPECT_TRUE(Near(At(), upRightOnScreen));
    tw.StepSeconds(3.0);
    EXPECT_TRUE(Near(At(), upRightOnScreen));
    EXPECT_EQ(animator->recorder().Count(engine::AnimatorCall::Kind::SetTrigger, "DragEnd"), 0);
}

// The second request rests on one point. If the first loop were still running, its updates would
// pull the hand off that point during the 3 s, so the tight tolerance proves it was cancelled.
TEST_F(TutorialHandTest, ANewRequestCancelsTheRunningLoopAtOnce) {
    overlay->DoHandMovement(Request(Action::Click, Loop::Normal, middle, upRight));
    tw.StepSeconds(0.5);
    overlay->DoHandMovement(Request(Action::Click, Loop::Normal, upRight, upRight));
    tw.StepSeconds(3.0);
    EXPECT_TRUE(Near(At(), upRightOnScreen, 1e-3f));
}

// Hiding and pausing are separate: the events switch the drawing off and on, and the test sets the
// time scale itself. The 2 s movement is a quarter done when held, so 0.5 s after resuming it is
// still climbing.
TEST_F(TutorialHandTest, TheChestRoomHidesTheDrawingAndTheLoopWaitsWithTheTimeScale) {
    overlay->DoHandMovement(Request(Action::Click, Loop::Normal, middle, upRight, 2.f));
    tw.StepSeconds(0.5);
    RewardedKeysManager::RewardedGameOpening.Raise();
    engine::Time::set_timeScale(0.f);
    EXPECT_FALSE(drawing->enabled());
    const engine::Vector2 heldAt = At();
    tw.StepSeconds(3.0);
    EXPECT_EQ(At(), heldAt);
    RewardedKeysManager::RewardedGameClosed.Raise();
    engine::Time::set_timeScale(1.f);
    EXPECT_TRUE(drawing->enabled());
    tw.StepSeconds(0.5);
    EXPECT_GT(At().y, heldAt.y);
}

// The refused request still does the first half of its work: it shows the hand, sets the trigger
// and places the hand at the start. It then logs the error and starts no movement, which is why
// the hand is still there 1.5 s later.
TEST_F(TutorialHandTest, HidingStopsTheLoopAndAnUnknownLoopTypeIsRefused) {
    engine::testing::ExpectError expected(
        "TutorialHandOverlayUI.DoHandMovement: loop type 3 is not None, Normal or PingPong");
    overlay->DoHandMovement(Request(Action::Click, Loop::Normal, middle, upRight));
    overlay->HideHand();
    EXPECT_FALSE(hand->gameObject()->activeSelf());
    // Checking the kept step, not just the hidden object, shows that the loop itself has ended.
    EXPECT_FALSE(overlay->CurrentStep()->HasActiveTween());

    // A cast is the way to get a value outside the enumerators, and 3 is the number the expected
    // message quotes.
    overlay->DoHandMovement(Request(Action::Free, static_cast<Loop>(3), upRight, middle));
    EXPECT_TRUE(hand->gameObject()->activeSelf());
    EXPECT_TRUE(Near(At(), upRightOnScreen));
    EXPECT_TRUE(tw.log().Contains("ArgumentOutOfRangeException"));
    tw.StepSeconds(1.5);
    EXPECT_TRUE(Near(At(), upRightOnScreen));
}

// Messages are shown without opening the overlay, and the second call replaces the text and sets
// the trigger again without waiting for the first to end. The expected errors are declared before
// the world, so they are destroyed after it.
TEST(FeedbackUITest, ASecondMessageReplacesTheFirstAndPlaysAgain) {
    engine::testing::ExpectError expected1("NotImplementedException: FeedbackUI.OnBeforeOpen");
    engine::testing::ExpectError expected2("NotImplementedException: FeedbackUI.OnAfterOpen");
    engine::testing::TestWorld tw;
    auto* go = engine::GameObject::CreateWithRect("FeedBackOverlay");
    auto* feedback = go->AddComponent<UI::Overlays::FeedbackUI>();
    auto* animator = go->AddComponent<RecordingAnimator>();
    auto* text = engine::GameObject::CreateWithRect("Text", go->transform())->AddComponent<engine::Text>();
    Author(feedback, {{"_feedbackText", "text"}, {"_feedbackAnimator", "go"}},
           {{"text", text}, {"go", go}});
    feedback->ShowFeedBackText("No video available!");
    feedback->ShowFeedBackText("Second");
    EXPECT_EQ(text->text(), "Second");
    EXPECT_EQ(animator->Triggers(), (std::vector<std::string>{"Show", "Show"}));
    // It is never opened: doing so is reported.
    feedback->Open();
    EXPECT_TRUE(tw.log().Contains("NotImplementedException: FeedbackUI.OnBeforeOpen"));
}

// The description overlay inside the started game; letter D has a description.
class DescriptionTest : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    UI::Testing::GameScene scene{tw};
    UI::Overlays::MiniGameDescriptionOverlayUI* overlay = nullptr;
    RecordingAnimator* animator = nullptr;
    engine::Text* text = nullptr;
    engine::Image* backdrop = nullptr;

    // The description switch is set before the scene starts, because the tests look at whether the
    // overlay is open straight after the start. The overlay object is created inactive, with its
    // animator and backdrop on the same object and the text on a child.
    void Build(bool descriptionsOn) {
        GameConfig::SetDescriptionStatus(descriptionsOn);
        scene.SetLevels({LevelIDs::Da, LevelIDs::Ba});
        auto* go = scene.UI("MiniGameDescriptionOverlayUI", scene.overlays, false);
        overlay = go->AddComponent<UI::Overlays::MiniGameDescriptionOverlayUI>();
        animator = go->AddComponent<RecordingAnimator>();
        text = scene.UI("Text", go)->AddComponent<engine::Text>();
        backdrop = go->AddComponent<engine::Image>();
        Author(overlay,
               {{"_type", "MiniGameDescriptionOverlayUI"},
                {"_descriptionText", "text"},
                {"_animator", "go"},
                {"_maskableGraphics", {"backdrop"}}},
               {{"text", text}, {"go", go}, {"backdrop", backdrop}});
        scene.Start();
    }
    // Raises the two manager events in the order of play, started first and front finished second,
    // for the same mini-game type. The tests use this to reach the point where the description is
    // due.
    void PlayPhaseBegins() {
        Managers::MiniGameSystemManager::MiniGameStarted.Raise(MiniGameTypes::NotTheFather);
        Managers::MiniGameSystemManager::FrontMicroGameFinished.Raise(MiniGameTypes::NotTheFather);
    }
};

// Being open and being shown are different things: the overlay is already open after the start,
// and the description plays once when the play phase begins. It does not count as finished until
// its fade-out is reported.
TEST_F(DescriptionTest, SwitchedOnItOpensForGoodAndShowsTheLevelsDescription) {
    Build(true);
    EXPECT_TRUE(scene.ui->IsOverlayOpen(OverlayTypes::MiniGameDescriptionOverlayUI));
    PlayPhaseBegins();
    EXPECT_EQ(text->text(), "Follow The Mom");
    EXPECT_EQ(animator->Triggers(), std::vector<std::string>{"Show"});
    EXPECT_FALSE(UI::Overlays::MiniGameDescriptionOverlayUI::IsAlreadyFinished());
}

// The first restart comes before the fade-out is reported, so it plays again and the count goes
// from 1 to 2. Once OnDescriptionFadedAway has run, a further restart leaves the count at 2.
TEST_F(DescriptionTest, RestartShowsAnInterruptedDescriptionButNotAFinishedOne) {
    Build(true);
    PlayPhaseBegins();
    UI::Overlays::MiniGameDescriptionOverlayUI::RestartDescription();
    EXPECT_EQ(animator->Triggers().size(), 2u);
    overlay->OnDescriptionFadedAway();
    UI::Overlays::MiniGameDescriptionOverlayUI::RestartDescription();
    EXPECT_EQ(animator->Triggers().size(), 2u);
}

// An empty description sets no trigger at all. The chest room's opening and closing events switch
// the backdrop's drawing off and on, as they do for the tutorial hand.
TEST_F(DescriptionTest, AnEmptyTextShowsNothingAndTheChestRoomMasksIt) {
    Build(true);
    animator->recorder().Clear();  // whatever the first level's start showed
    UI::Overlays::MiniGameDescriptionOverlayUI::ShowDescription("");
    EXPECT_TRUE(animator->Triggers().empty());
    RewardedKeysManager::RewardedGameOpening.Raise();
    EXPECT_FALSE(backdrop->enabled());
    RewardedKeysManager::RewardedGameClosed.Raise();
    EXPECT_TRUE(backdrop->enabled());
}

// With descriptions off, neither the play phase nor a direct ShowDescription with real text sets a
// trigger, and the overlay stays closed.
TEST_F(DescriptionTest, SwitchedOffItNeverShows) {
    Build(false);
    EXPECT_FALSE(scene.ui->IsOverlayOpen(OverlayTypes::MiniGameDescriptionOverlayUI));
    PlayPhaseBegins();
    UI::Overlays::MiniGameDescriptionOverlayUI::ShowDescription("Anything");
    EXPECT_TRUE(animator->Triggers().empty());
    EXPECT_FALSE(overlay->IsOpen());
}

// Builds the rate-us pop-up with one of two animators, because closing depends on it: with an
// ending state the pop-up waits for an animation event, without one it closes at once. The opened
// counter tells the tests whether a call to Enable really asked.
class RateUsTest : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    UI::Testing::GameScene scene{tw};
    AndroidRateUs* rateUs = nullptr;
    engine::Animator* animator = nullptr;
    UI::Overlays::AndroidRateUsPopUpAnimatorEvents* events = nullptr;
    engine::Button* noThanks = nullptr;
    int opened = 0;

    void Build(bool withEndingState) {
        auto* go = scene.UI("AndroidRateUs", scene.overlays, false);
        rateUs = go->AddComponent<AndroidRateUs>();
        auto* animated = scene.UI("Card", go);
        if (withEndingState) {
            // A minimal real controller: the opening and ending states and the Direction parameter
            // that the pop-up is checked against, with no clips. No clip can raise the end event,
            // so the test raises it by hand.
            animator = animated->AddComponent<engine::Animator>();
            auto controller = std::make_shared<engine::AnimatorController>();
            controller->parameters.push_back({});
            controller->parameters.back().name = "Direction";
            controller->states.push_back({});
            controller->states.back().name = "Rate_Us_Opening";
            controller->states.push_back({});
            controller->states.back().name = "Rate_Us_Ending";
            animator->set_runtimeAnimatorController(controller);
        } else {
            animator = animated->AddComponent<RecordingAnimator>();
        }
        events = animated->AddComponent<UI::Overlays::AndroidRateUsPopUpAnimatorEvents>();
        noThanks = scene.UI("NoThanks", go)->AddComponent<engine::Button>();
        Author(rateUs,
               {{"_type", "AndroidRateUsOverlayUI"},
                {"_animator", "card"},
                {"_animEvents", "card"},
                {"_noThanksButton", "no"}},
               {{"card", animated}, {"no", noThanks}});
        rateUs->Opened.Add([this] { ++opened; });
        scene.Start();
    }
};

// With an interval of 2, calls 1, 3 and 5 ask, while 2 and 4 do not. The attempt counter rises on
// each call and ends at 5; the show counter rises when the pop-up opens and ends at 3.
TEST_F(RateUsTest, EveryOtherCallAsksStartingWithTheFirst) {
    Build(false);
    GameConfig::SetRateUsShowInEachXCall(2);
    std::vector<bool> asked;
    for (int i = 0; i < 5; ++i) {
        const int before = opened;
        rateUs->Enable();
        asked.push_back(opened > before);
        noThanks->Press();  // no ending state: closes at once
        EXPECT_FALSE(scene.ui->IsOverlayOpen(OverlayTypes::AndroidRateUsOverlayUI));
    }
    EXPECT_EQ(asked, (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AndroidRateUs::kAttemptCountKey), 5);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AndroidRateUs::kShowCountKey), 3);
}

// An interval of 1 would ask on each call, so the second Enable can be silent for one reason, the
// stored rated state. The attempt counter staying at 1 shows that this state is checked before the
// call is counted.
TEST_F(RateUsTest, RatingAsksTheStoreAndNeverAsksAgain) {
    Build(false);
    GameConfig::SetRateUsShowInEachXCall(1);
    rateUs->Enable();
    rateUs->OnRateUsClicked();
    EXPECT_EQ(scene.services.rating().rateCalls, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AndroidRateUs::kStateKey), AndroidRateUs::kRated);
    rateUs->Enable();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AndroidRateUs::kAttemptCountKey), 1);
}

// Pressing no-thanks starts the ending state but leaves the overlay open, even after five frames.
// The close follows the event from the animated card, with two frames allowed for it to take
// effect.
TEST_F(RateUsTest, TheEndingAnimationClosesItWhenItsEventArrives) {
    Build(true);
    GameConfig::SetRateUsShowInEachXCall(1);
    rateUs->Enable();
    EXPECT_EQ(animator->currentStateName(), "Rate_Us_Opening");
    noThanks->Press();
    EXPECT_EQ(animator->currentStateName(), "Rate_Us_Ending");
    EXPECT_FLOAT_EQ(animator->GetFloat("Direction"), 1.f);
    tw.StepFrames(5);
    EXPECT_TRUE(scene.ui->IsOverlayOpen(OverlayTypes::AndroidRateUsOverlayUI));
    events->OnEndingAnimFinishedAnimEvent();
    tw.StepFrames(2);
    EXPECT_FALSE(scene.ui->IsOverlayOpen(OverlayTypes::AndroidRateUsOverlayUI));
    EXPECT_FALSE(rateUs->IsOpen());
    // Closed, its no-thanks button no longer reaches it.
    noThanks->Press();
    EXPECT_EQ(animator->currentStateName(), "Rate_Us_Ending");
}

}  // namespace
