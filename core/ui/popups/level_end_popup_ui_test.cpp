/*
 * Tests the end-of-level popup inside a whole game scene, from the finished minigame to the
 * loading of the next level. Finish raises the event that opens the popup, AnimEvent plays the
 * part of the animation clips, and Ends counts the "End" triggers the popup sets in return. The
 * recording animator sends no keys by itself here, so each test fires those it needs and steps the
 * clock past the one-second delay.
 */
#include "core/ui/popups/level_end_popup_ui.h"

#include <gtest/gtest.h>

#include <any>
#include <array>
#include <string>
#include <vector>

#include "core/ui/testing/game_scene.h"
#include "core/ui/transitions/minigame_transition_particle_ui.h"
#include "core/util/anim_event_trigger_detector.h"
#include "engine/render/particle_system.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/recording_animator.h"
#include "engine/ui/text.h"

namespace {

using engine::testing::RecordingAnimator;
using Managers::LevelManager;
using Managers::MiniGameResult;
using Managers::MiniGameSystemManager;
using Managers::UIManager;
using UI::Popups::LevelEndPopupUI;
using UI::Testing::Author;

class LevelEndPopupTest : public ::testing::Test {
protected:
    // Declared before the scene, which is built on it: members are constructed in this order and
    // destroyed in reverse.
    engine::testing::TestWorld tw;
    UI::Testing::GameScene scene{tw};
    LevelEndPopupUI* popup = nullptr;
    RecordingAnimator* animator = nullptr;
    engine::Text* label = nullptr;
    UI::Transition::MinigameTransitionParticleUI* particles = nullptr;

    void SetUp() override {
        // The popup, the animator and the relay share one object, so a key fired on the animator
        // can reach the popup through the relay.
        auto* go = scene.UI("LevelEndPopup", scene.popups, false);
        popup = go->AddComponent<LevelEndPopupUI>();
        animator = go->AddComponent<RecordingAnimator>();
        go->AddComponent<Utilities::AnimEventTriggerDetector>();
        label = scene.UI("LevelText", go)->AddComponent<engine::Text>();
        EXPECT_EQ(Author(popup,
                         {{"_type", "LevelEndPopup"},
                          {"_levelEndAnimator", "popup"},
                          {"_eventTriggerDetector", "popup"},
                          {"_levelText", "label"}},
                         {{"popup", go}, {"label", label}}),
                  "");

        // The type matches the transition the popup asks for on a win, which lets the tests read
        // the celebration from IsOpen.
        auto* t = scene.UI("PrimarySetParticles", scene.transitions, false);
        particles = t->AddComponent<UI::Transition::MinigameTransitionParticleUI>();
        auto* ps = t->AddComponent<engine::ParticleSystem>();
        ps->main.duration = 1.f;
        Author(particles, {{"_type", "PrimarySetParticles"}, {"_particleSystem", "ps"}},
               {{"ps", ps}});

        scene.Start();
        // Announces a running minigame of the same type that Finish later ends.
        MiniGameSystemManager::MiniGameStarted.Raise(MiniGameTypes::NotTheFather);
    }

    // What the minigame host raises once a finished minigame is gone.
    void Finish(bool won) {
        MiniGameSystemManager::MiniGameFinished.Raise(MiniGameTypes::NotTheFather,
                                                      MiniGameResult{won, false});
    }
    void AnimEvent(const std::string& key) { animator->Fire("OnAnimEvent", key); }
    // The trigger is the one trace OnNextLevelClicked leaves, so this counts how often it ran.
    int Ends() const {
        return animator->recorder().Count(engine::AnimatorCall::Kind::SetTrigger, "End");
    }
};

// Covers the winning path of OnBeforeOpen: the label, the opening event and the transition. The
// first level has index 0 and reads as 1.
TEST_F(LevelEndPopupTest, AWonLevelOpensThePopupWithTheLevelPlayedAndParticles) {
    int menuHidden = 0;
    LevelEndPopupUI::OnLevelEndPopUpOpen.Add([&] { ++menuHidden; });
    Finish(true);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(UIManager::ActivePopupType(), PopupTypes::LevelEndPopup);
    EXPECT_EQ(label->text(), "关卡 1");
    EXPECT_EQ(menuHidden, 1);
    EXPECT_TRUE(particles->IsOpen());
}

TEST_F(LevelEndPopupTest, AtTimeScaleZeroItAdvancesOneSecondAfterTheOpeningAnimation) {
    // With game time frozen, a delay that followed the time scale would never run out.
    engine::Time::set_timeScale(0.f);
    Finish(true);
    AnimEvent("OpeningFinished");
    // Brackets the one-second delay: nothing at 0.95 s, the trigger by 1.05 s.
    tw.StepSeconds(0.95);
    EXPECT_EQ(Ends(), 0);
    tw.StepSeconds(0.1);
    EXPECT_EQ(Ends(), 1);

    std::vector<std::string> order;
    LevelEndPopupUI::OnLevelEndPopUpClose.Add([&] { order.push_back("closed"); });
    // Records whether the popup is still open at the moment the next level is asked for, so a
    // swapped order of closing and raising shows up in the list.
    LevelEndPopupUI::NextLevelClicked.Add(
        [&] { order.push_back(popup->IsOpen() ? "next while open" : "next"); });
    AnimEvent("ClosingFinished");
    EXPECT_EQ(order, (std::vector<std::string>{"closed", "next"}));
    EXPECT_FALSE(UIManager::ActivePopupType().has_value());
    // The game manager loaded the next level.
    EXPECT_EQ(LevelManager::Session()->CurrentLevelIndex(), 1);
}

// A loss differs from a win by the missing transition alone; the delay and the trigger are the
// same.
TEST_F(LevelEndPopupTest, ALostLevelShowsNoParticlesAndAdvancesTheSame) {
    Finish(false);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_FALSE(particles->IsOpen());
    AnimEvent("OpeningFinished");
    tw.StepSeconds(1.05);
    EXPECT_EQ(Ends(), 1);
}

// An early call does not cancel the pending delayed one, so "End" is set twice. The popup stays
// open because it closes on "ClosingFinished", not on the trigger.
TEST_F(LevelEndPopupTest, AnEarlyNextOnlySetsEndAndTheDelayedCallStillFires) {
    Finish(true);
    AnimEvent("OpeningFinished");
    popup->OnNextLevelClicked();
    EXPECT_EQ(Ends(), 1);
    tw.StepSeconds(1.05);
    EXPECT_EQ(Ends(), 2);
    EXPECT_TRUE(popup->IsOpen());
}

TEST_F(LevelEndPopupTest, OtherKeysAndEventsAfterClosingDoNothing) {
    Finish(true);
    // Keys are compared exactly, so a change of case is enough to be ignored.
    AnimEvent("openingfinished");
    AnimEvent("Something");
    // Longer than the one-second delay, so a call scheduled by mistake would have shown by now.
    tw.StepSeconds(1.5);
    EXPECT_EQ(Ends(), 0);
    AnimEvent("OpeningFinished");
    AnimEvent("ClosingFinished");
    // Closed: the relay no longer reaches the popup, though the delayed call still runs once.
    int next = 0;
    // Added after the first closing, so the count covers just the second "ClosingFinished".
    LevelEndPopupUI::NextLevelClicked.Add([&] { ++next; });
    AnimEvent("ClosingFinished");
    tw.StepSeconds(1.05);
    EXPECT_EQ(next, 0);
    EXPECT_EQ(Ends(), 1);
}

// The label is filled before the parameter is checked, which is why it is right even for a bad
// one, while the particles stay away.
TEST_F(LevelEndPopupTest, AParameterThatIsNoLevelResultIsReportedAfterTheLabel) {
    engine::testing::ExpectError expected("LevelEndPopupUI: the parameter is not a level result");
    // Only the level's result opens it properly, not something merely shaped like one.
    const std::any notResults[] = {std::string("won"), std::vector<bool>{true, false},
                                   std::array<int, 2>{1, 0}, std::any()};
    for (const std::any& parameter : notResults) {
        scene.ui->ChangeToPopup(PopupTypes::LevelEndPopup, parameter);
        EXPECT_EQ(label->text(), "关卡 1");
        EXPECT_FALSE(particles->IsOpen());
    }
    // One report for each opening: four values, four log entries.
    EXPECT_EQ(tw.log().Count("LevelEndPopupUI: the parameter is not a level result"),
              static_cast<int>(std::size(notResults)));
}

}  // namespace
