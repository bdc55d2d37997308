/*
 * Exercises the screen manager against recording screens that write their hook calls into one
 * shared journal. The fixture builds a manager with one panel, two popups, two overlays and two
 * transitions, and wires the floating item handler that Initialize expects. Most cases call Init,
 * which opens the start panel and empties the journal, so the lines compared afterwards come from
 * the requests under test. Callback counters show whether a request ran to its end.
 */
#include "core/ui/ui_manager.h"

#include <gtest/gtest.h>

#include "core/ui/overlays/floating3d_item_overlay_uis_handler.h"
#include "core/ui/testing/recording_screens.h"
#include "core/ui/testing/ui_test_kit.h"
#include "engine/render/camera.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"

namespace {

using namespace UI::Testing;
using Managers::UIManager;
using Lines = std::vector<std::string>;

// A manager with one screen of each family kind the tests use, all authored inactive.
class UIManagerTest : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    Journal journal;
    UIManager* manager = nullptr;
    RecordingPanel* panel = nullptr;
    RecordingPopup* levelEnd = nullptr;
    RecordingPopup* retry = nullptr;
    RecordingOverlay* feedback = nullptr;
    OtherOverlay* tutorial = nullptr;
    RecordingTransition* particles = nullptr;
    RecordingTransition* alpha = nullptr;

    void SetUp() override {
        auto* root = tw.Make("UIManager");
        manager = root->AddComponent<UIManager>();
        // Creation order matters: one case compares the order in which the manager initializes the
        // screens of a family.
        panel = Add<RecordingPanel>(root, "panel", PanelTypes::GamePanel);
        levelEnd = Add<RecordingPopup>(root, "levelEnd", PopupTypes::LevelEndPopup);
        retry = Add<RecordingPopup>(root, "retry", PopupTypes::SecondChanceRetryPopup);
        feedback = Add<RecordingOverlay>(root, "feedback", OverlayTypes::FeedBackOverlay);
        tutorial = Add<OtherOverlay>(root, "tutorial", OverlayTypes::TutorialHandOverlayUI);
        particles = Add<RecordingTransition>(root, "particles",
                                             TransitionParticleTypes::PrimarySetParticles);
        alpha = Add<RecordingTransition>(root, "alpha", TransitionParticleTypes::AlphaTransition);
        auto* camera = tw.MakeWith<engine::Camera>("OverlayCamera", root);
        auto* floating = tw.Make("Floating3DItemOverlayUIsHandlerParent", root);
        // Initialize reports an error when no handler is set, so the fixture supplies one.
        auto* handler = floating->AddComponent<UI::Overlays::Floating3DItemOverlayUIsHandler>();
        Author(handler, {{"_camera", "camera"}, {"_overlaysParent", "parent"}},
               {{"camera", camera}, {"parent", floating}});
        Author(manager, {{"_floating3DItemOverlayUIsHandler", "handler"}}, {{"handler", handler}});
    }

    template <typename S, typename K>
    S* Add(engine::GameObject* parent, const std::string& tag, K kind) {
        auto* go = tw.Make(tag, parent);
        go->SetActive(false);
        auto* s = go->AddComponent<S>();
        // The tag becomes the prefix of the screen's journal lines, as in "panel.Opened".
        s->Setup(&journal, tag, kind);
        return s;
    }

    void Init() {
        manager->Initialize();
        // Drops the lines from initialization and the start panel; the panel itself stays open and
        // active.
        journal.lines.clear();
    }
};

// Calls the screen directly, without the manager. The second Open and the second Close must leave
// no lines, so six remain and the parameter "again" appears nowhere.
TEST_F(UIManagerTest, OpenAndCloseRunHooksAroundTheObjectSwitchAndRefuseRepeats) {
    feedback->Open(std::string("p"));
    EXPECT_TRUE(feedback->IsOpen());
    EXPECT_TRUE(feedback->gameObject()->activeSelf());
    feedback->Open(std::string("again"));
    feedback->Close();
    EXPECT_FALSE(feedback->gameObject()->activeSelf());
    feedback->Close();
    // "+" marks that the object was active when the hook ran.
    EXPECT_EQ(journal.lines, (Lines{"feedback.OnBeforeOpen(p)", "feedback.OnAfterOpen(p)+",
                                    "feedback.Opened", "feedback.OnBeforeClose+",
                                    "feedback.OnAfterClose", "feedback.Closed"}));
}

// Each hook calls back into the operation that is running it. The inner parameter must not reach
// the hooks, and the close must run through once, with no recursion.
TEST_F(UIManagerTest, AHookReopeningOrReclosingItsOwnScreenIsIgnored) {
    feedback->duringBeforeOpen = [&] { feedback->Open(std::string("inner")); };
    feedback->duringBeforeClose = [&] { feedback->Close(); };
    feedback->Open(std::string("outer"));
    feedback->Close();
    EXPECT_EQ(journal.Count("feedback.OnBeforeOpen(outer)"), 1);
    EXPECT_EQ(journal.Count("feedback.OnBeforeOpen(inner)"), 0);
    EXPECT_EQ(journal.Count("feedback.OnBeforeClose+"), 1);
    EXPECT_EQ(journal.Count("feedback.Closed"), 1);
}

// The expected order is family by family: panels, popups, overlays, transitions. All seven
// initializations come before the first opening line, and "(-)" stands for the empty parameter the
// manager passes to panels.
TEST_F(UIManagerTest, InitializeRunsEveryOnInitializeOnceBeforeTheStartPanelOpens) {
    manager->Initialize();
    EXPECT_EQ(journal.lines,
              (Lines{"panel.OnInitialize", "levelEnd.OnInitialize", "retry.OnInitialize",
                     "feedback.OnInitialize", "tutorial.OnInitialize", "particles.OnInitialize",
                     "alpha.OnInitialize", "panel.OnBeforeOpen(-)", "panel.OnAfterOpen(-)+",
                     "panel.Opened"}));
    EXPECT_EQ(UIManager::ActivePanelType(), PanelTypes::GamePanel);
    panel->Initialize();
    EXPECT_EQ(journal.Count("panel.OnInitialize"), 1);
}

// The panels are collected before the duplicate popup is met, yet no screen is initialized, since
// Initialize does that after all four families are filed.
TEST_F(UIManagerTest, TwoScreensOfOneKindStopInitializeAtTheSecond) {
    engine::testing::ExpectError expected("UIManager: a second screen of kind LevelEndPopup");
    auto* root = manager->gameObject();
    Add<RecordingPopup>(root, "levelEnd2", PopupTypes::LevelEndPopup);
    manager->Initialize();
    EXPECT_TRUE(tw.log().Contains("a second screen of kind LevelEndPopup"));
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_FALSE(UIManager::ActivePanelType().has_value());
}

// Asking for the active kind is not dropped as a repeat: the close runs in full, then the open.
TEST_F(UIManagerTest, ChangePanelToTheActivePanelClosesAndReopensIt) {
    Init();
    int done = 0;
    manager->ChangePanel(PanelTypes::GamePanel, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(journal.lines,
              (Lines{"panel.OnBeforeClose+", "panel.OnAfterClose", "panel.Closed",
                     "panel.OnBeforeOpen(-)", "panel.OnAfterOpen(-)+", "panel.Opened"}));
}

// Parameter 2 goes to the kind that is already showing, so that popup closes and opens again;
// parameter 3 goes to another kind, so the first popup closes before the second opens.
TEST_F(UIManagerTest, PopupsReplaceEachOtherAndTheActiveOneReopensWithNewParameters) {
    Init();
    manager->ChangeToPopup(PopupTypes::LevelEndPopup, 1);
    manager->ChangeToPopup(PopupTypes::LevelEndPopup, 2);
    manager->ChangeToPopup(PopupTypes::SecondChanceRetryPopup, 3);
    EXPECT_EQ(journal.lines,
              (Lines{"levelEnd.OnBeforeOpen(1)", "levelEnd.OnAfterOpen(1)+", "levelEnd.Opened",
                     "levelEnd.OnBeforeClose+", "levelEnd.OnAfterClose", "levelEnd.Closed",
                     "levelEnd.OnBeforeOpen(2)", "levelEnd.OnAfterOpen(2)+", "levelEnd.Opened",
                     "levelEnd.OnBeforeClose+", "levelEnd.OnAfterClose", "levelEnd.Closed",
                     "retry.OnBeforeOpen(3)", "retry.OnAfterOpen(3)+", "retry.Opened"}));
    EXPECT_EQ(UIManager::ActivePopupType(), PopupTypes::SecondChanceRetryPopup);
}

TEST_F(UIManagerTest, CloseCurrentPopupClosesTheActiveOneAndAlwaysRunsTheCallback) {
    Init();
    int done = 0;
    // No popup is active yet, so nothing is closed, but the callback still brings the counter to
    // 1.
    manager->CloseCurrentPopup([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(journal.lines.empty());

    manager->ChangeToPopup(PopupTypes::SecondChanceRetryPopup, 0);
    manager->CloseCurrentPopup([&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(retry->IsOpen());
    EXPECT_FALSE(UIManager::ActivePopupType().has_value());
}

// Requests for an overlay already in the wanted state do nothing but run their callback: three
// opens give 3, and two closes bring it to 5. The repeated open does not move the hand to the end
// of the list.
TEST_F(UIManagerTest, OverlayRegistryKeepsOneEntryPerKindInOpeningOrder) {
    Init();
    int done = 0;
    auto count = [&] { ++done; };
    manager->OpenOverlay(OverlayTypes::TutorialHandOverlayUI, count);
    manager->OpenOverlay(OverlayTypes::FeedBackOverlay, count);
    manager->OpenOverlay(OverlayTypes::TutorialHandOverlayUI, count);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(UIManager::ActiveOverlayTypes(),
              (std::vector<OverlayTypes>{OverlayTypes::TutorialHandOverlayUI,
                                         OverlayTypes::FeedBackOverlay}));
    EXPECT_EQ(journal.Count("tutorial.Opened"), 1);

    manager->CloseOverlay(OverlayTypes::TutorialHandOverlayUI, count);
    manager->CloseOverlay(OverlayTypes::TutorialHandOverlayUI, count);
    EXPECT_EQ(done, 5);
    EXPECT_EQ(journal.Count("tutorial.Closed"), 1);
    EXPECT_EQ(UIManager::ActiveOverlayTypes(),
              (std::vector<OverlayTypes>{OverlayTypes::FeedBackOverlay}));
}

// The open list belongs to the manager, so a close made on the overlay itself does not take the
// kind off it; that needs CloseOverlay.
TEST_F(UIManagerTest, AnOverlayThatClosedItselfStillCountsAsOpen) {
    Init();
    manager->OpenOverlay(OverlayTypes::FeedBackOverlay);
    feedback->Close();
    EXPECT_TRUE(manager->IsOverlayOpen(OverlayTypes::FeedBackOverlay));
    // So opening it through the manager again does nothing.
    manager->OpenOverlay(OverlayTypes::FeedBackOverlay);
    EXPECT_FALSE(feedback->IsOpen());
}

TEST_F(UIManagerTest, GetScreenOfAnotherClassYieldsNothing) {
    Init();
    EXPECT_EQ(manager->GetOverlayUI<OtherOverlay>(OverlayTypes::TutorialHandOverlayUI), tutorial);
    // The overlay exists, but the cast to the requested class fails; that gives nullptr with no
    // error logged.
    EXPECT_EQ(manager->GetOverlayUI<OtherOverlay>(OverlayTypes::FeedBackOverlay), nullptr);
    EXPECT_EQ(manager->GetOverlayUI<RecordingOverlay>(OverlayTypes::FeedBackOverlay), feedback);
    EXPECT_EQ(manager->GetPanelUI<RecordingPanel>(PanelTypes::GamePanel), panel);
    EXPECT_FALSE(tw.log().Contains("no screen"));
}

// Unlike a class mismatch, an unknown kind is logged with the name of the method that was asked.
// The callback must not run, so the counter stays 0.
TEST_F(UIManagerTest, AnUnregisteredKindIsReportedAndStopsTheRequest) {
    engine::testing::ExpectError expected1(
        "UIManager.ChangeToPopup: no screen of kind SecondChanceSkipPopup");
    engine::testing::ExpectError expected2(
        "UIManager.GetOverlayUI: no screen of kind KeySlotsRect3DOverlayUI");
    Init();
    int done = 0;
    manager->ChangeToPopup(PopupTypes::SecondChanceSkipPopup, {}, [&] { ++done; });
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(tw.log().Contains("UIManager.ChangeToPopup: no screen of kind SecondChanceSkipPopup"));
    EXPECT_EQ(manager->GetOverlayUI<RecordingOverlay>(OverlayTypes::KeySlotsRect3DOverlayUI),
              nullptr);
}

// The counter follows four requests: a close, a repeated close, an open and an open of an unknown
// kind, each running its callback. One real close and one real open remain in the journal.
TEST_F(UIManagerTest, OpenPanelAndClosePanelLeaveTheActivePanelAlone) {
    Init();
    int done = 0;
    manager->ClosePanel(PanelTypes::GamePanel, [&] { ++done; });
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(UIManager::ActivePanelType(), PanelTypes::GamePanel);
    manager->ClosePanel(PanelTypes::GamePanel, [&] { ++done; });
    manager->OpenPanel(PanelTypes::GamePanel, [&] { ++done; });
    EXPECT_TRUE(panel->IsOpen());
    // No panel is registered for 9; OpenPanel passes over it without an error, whereas ChangePanel
    // would report it.
    manager->OpenPanel(static_cast<PanelTypes>(9), [&] { ++done; });
    EXPECT_EQ(done, 4);
    EXPECT_EQ(journal.Count("panel.Opened"), 1);
    EXPECT_EQ(journal.Count("panel.Closed"), 1);
}

TEST_F(UIManagerTest, RandomTransitionPicksFromTheDefaults) {
    // A pool of one makes the random pick certain.
    Author(manager, {{"_defaultTransitions", {"AlphaTransition"}}});
    Init();
    manager->ShowTransition(static_cast<TransitionParticleTypes>(-1));
    EXPECT_TRUE(alpha->IsOpen());
    EXPECT_FALSE(particles->IsOpen());
}

// With no defaults authored, the pick reports the empty pool and yields kind 0, under which the
// particle screen is registered, so a transition is still shown.
TEST_F(UIManagerTest, RandomTransitionFromAnEmptyPoolReportsItAndShowsKindZero) {
    engine::testing::ExpectError expected("PickRandom() --> There is no item in the list!");
    Init();
    manager->ShowTransition(static_cast<TransitionParticleTypes>(-1));
    EXPECT_TRUE(tw.log().Contains("PickRandom() --> There is no item in the list!"));
    EXPECT_TRUE(particles->IsOpen());
}

// The three records are static, so destroying the manager leaves them as they were until
// ResetStatics clears them.
TEST_F(UIManagerTest, ClassWideStateOutlivesTheManager) {
    Init();
    manager->ChangeToPopup(PopupTypes::LevelEndPopup, 0);
    manager->OpenOverlay(OverlayTypes::FeedBackOverlay);
    engine::DestroyImmediate(manager->gameObject());
    EXPECT_EQ(UIManager::ActivePanelType(), PanelTypes::GamePanel);
    EXPECT_EQ(UIManager::ActivePopupType(), PopupTypes::LevelEndPopup);
    EXPECT_EQ(UIManager::ActiveOverlayTypes().size(), 1u);
}

}  // namespace
