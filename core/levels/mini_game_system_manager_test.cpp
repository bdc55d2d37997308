/*
 * Plays whole levels against the minigame host in a simulated world and checks what it builds,
 * tears down and reports. The fixture starts the scene, then hooks a log to the class-wide events;
 * tests act through the minigame's own Win and Lose or by raising the interface's click events,
 * and move time on by hand. A finish passes through two waits: the finish body runs 1.5 s after a
 * win, and the minigame is torn down after a further 0.5 s of frozen frame. Many step lengths
 * below are chosen to land just before or after those two moments.
 */
#include "core/levels/mini_game_system_manager.h"

#include <gtest/gtest.h>

#include "core/game/game_config.h"
#include "core/game/rewarded_keys_manager.h"
#include "core/levels/level_manager.h"
#include "core/meta_services/chest_opening_meta_mini_game_manager.h"
#include "core/testing/mini_game_scene.h"
#include "core/ui/panels/game_panel_ui.h"
#include "core/ui/popups/level_end_popup_ui.h"
#include "core/ui/popups/rewarded_option_popup_ui.h"
#include "core/ui/ui_manager.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/testing/expect_error.h"
#include "engine/ui/raw_image.h"

namespace {

using core::testing::MiniGameScene;
using core::testing::TestGameVariant;
using Host = Managers::MiniGameSystemManager;
using Levels = Managers::LevelManager;
using TestGameManager = MiniGameScene::TestGameManager;

// Counts of the host's and the level's class-wide events over one test.
struct EventLog {
    int started = 0, finished = 0, endMicroFinished = 0, restartedWithout = 0, restartedOwn = 0;
    int hideStarted = 0, hideFinished = 0, levelCompleted = 0, levelRestarted = 0;
    std::vector<Managers::MiniGameResult> results;
    EventLog() {
        // The handlers keep a pointer to this log, so it has to stay at one address while events
        // can be raised; the fixture holds it on the heap for that.
        Host::MiniGameStarted.Add([this](MiniGameTypes) { ++started; });
        Host::MiniGameFinished.Add([this](MiniGameTypes, const Managers::MiniGameResult& r) {
            ++finished;
            // Grows together with the finished count, so results[0] belongs to the first finish
            // counted.
            results.push_back(r);
        });
        Host::EndMicroGameFinished.Add([this](MiniGameTypes) { ++endMicroFinished; });
        Host::MiniGameRestartedWithoutOwnRestartOption.Add([this] { ++restartedWithout; });
        Host::MiniGameRestartedWithHasOwnRestartOption.Add([this] { ++restartedOwn; });
        Host::MiniGameStartedWithHideRestartOption.Add([this] { ++hideStarted; });
        Host::MiniGameFinishedWithHideRestartOption.Add([this] { ++hideFinished; });
        Levels::LevelSessionCompleted.Add(
            [this](const Managers::MiniGameResult&) { ++levelCompleted; });
        Levels::LevelRestarted.Add([this] { ++levelRestarted; });
    }
};

class MiniGameHostTest : public ::testing::Test {
protected:
    // Started lazily so a test can change the scene first.
    void Start() {
        s.Start();
        // Subscribing after the scene has started leaves the first minigame's own start out of the
        // counts. A test that sees started == 1 is therefore looking at a second, rebuilt
        // minigame.
        log = std::make_unique<EventLog>();
    }
    int LevelCompleteEvents() { return s.scene.services.analytics().Count("GD_LevelComplete"); }
    const AnalyticParameters& LastLevelComplete() {
        // Last() is dereferenced without a check, so a test has to assert that a level event was
        // sent before it calls this.
        return *s.scene.services.analytics().Last("GD_LevelComplete")->parameters;
    }
    // Win, and wait for the finish body (0.5 s asked, so 1.5 s).
    void WinAndWaitForTheFinish() {
        s.current()->Win();
        // The extra frame puts the clock past the 1.5 s mark instead of right on it, so rounding
        // in the frame steps cannot leave the finish body unrun.
        tw.StepSeconds(1.5 + tw.dt());
    }

    engine::testing::TestWorld tw;
    // Built on the world above, so it must be declared after it; members are destroyed in reverse,
    // which takes the log first, then the scene, then the world.
    MiniGameScene s{tw};
    std::unique_ptr<EventLog> log;
};

TEST_F(MiniGameHostTest, OnlyTheFirstTemplateOfAKindIsBuilt) {
    // The wanted kind sits second and third: the host has to pass over the IDFather template and
    // then stop at FirstOfKind, although the plain template after it would fit too.
    s.SetTemplates({TestGameVariant("OtherKind", {{"_gameType", "IDFather"}}),
                    TestGameVariant("FirstOfKind", {{"_endGameScore", 7}}),
                    core::testing::kTestGameTemplate});
    Start();
    ASSERT_NE(s.current(), nullptr);
    // rfind with position 0 matches at the start of the name, so a suffix such as "(Clone)" on the
    // built object does not matter.
    EXPECT_EQ(s.current()->gameObject()->name().rfind("FirstOfKind", 0), 0u)
        << s.current()->gameObject()->name();
    EXPECT_EQ(s.current()->gameObject()->transform()->parent(), s.host()->transform());
    EXPECT_EQ(s.current()->LevelIndex(), 0);
}

TEST_F(MiniGameHostTest, ATemplateIsOfTheKindItsLoadedMiniGameHas) {
    // One names no kind and so keeps the default; one has no minigame at its root at all.
    engine::Content::AddTemplate("templates/testgame/not_a_game.json",
                                 {{"template", {{"name", "NotAGame"}}}});
    // Both templates that do not fit come first, so the host has to read past them to reach
    // DefaultKind.
    s.SetTemplates({"templates/testgame/not_a_game.json",
                    TestGameVariant("OtherKind", {{"_gameType", "IDFather"}}),
                    TestGameVariant("DefaultKind", {{"_gameType", nullptr}})});
    Start();
    ASSERT_NE(s.current(), nullptr);
    EXPECT_EQ(s.current()->gameObject()->name().rfind("DefaultKind", 0), 0u)
        << s.current()->gameObject()->name();
    EXPECT_EQ(s.current()->GameType(), MiniGameTypes::NotTheFather);
    // Reading the kinds left nothing behind.
    EXPECT_EQ(tw.world().Find("OtherKind(Clone)"), nullptr);
    EXPECT_EQ(tw.world().Find("NotAGame(Clone)"), nullptr);
    EXPECT_EQ(tw.world().Find("MiniGameTemplateKind"), nullptr);

    // The next level builds from the kinds already read.
    WinAndWaitForTheFinish();
    // Outlasts the 0.5 s frozen frame, so the first minigame is gone before the next level is
    // asked for.
    tw.StepSeconds(1);
    UI::Popups::LevelEndPopupUI::NextLevelClicked.Raise();
    ASSERT_NE(s.current(), nullptr);
    EXPECT_EQ(s.current()->gameObject()->name().rfind("DefaultKind", 0), 0u);
}

TEST_F(MiniGameHostTest, AKindWithoutATemplateBuildsNothing) {
    engine::testing::ExpectError expected(
        "MiniGameSystemManager: no minigame template of kind IDFather");
    // The level asks for IDFather while the scene's templates are left as they were, and none of
    // them is of that kind.
    s.SetLevels({LevelIDs::Ba}, MiniGameTypes::IDFather);
    Start();
    EXPECT_EQ(Host::CurrentMiniGameManager(), nullptr);
    EXPECT_TRUE(tw.log().Contains("no minigame template of kind IDFather"));
    EXPECT_EQ(log->started, 0);
    tw.StepSeconds(1);
}

TEST_F(MiniGameHostTest, AWinEndsTheLevelBehindAFrozenFrame) {
    Start();
    TestGameManager* game = s.current();
    // A raw pointer cannot show that its object is gone; this reference turns false once the
    // minigame is destroyed.
    engine::Ref<TestGameManager> alive(game);
    WinAndWaitForTheFinish();

    // The finish body has run: the level's event is out and the frozen frame shows.
    ASSERT_EQ(LevelCompleteEvents(), 1);
    const AnalyticParameters& p = LastLevelComplete();
    EXPECT_EQ(p.Find("ScreenName")->ToString(), "Game");
    EXPECT_EQ(*p.Find("IsSuccess")->get<bool>(), true);
    // The win came right after the start, so the duration is almost wholly the 1.5 s wait before
    // the finish body. Two frames of slack cover the stepping.
    EXPECT_NEAR(*p.Find("m_LevelDuration")->get<float>(), 1.5f, 2 * tw.dt());
    EXPECT_EQ(p.Find("TestGameMoves")->ToString(), "3");
    EXPECT_TRUE(p.ContainsKey("LevelIndex")) << "sent with progress tracing";
    EXPECT_EQ(s.scene.services.analytics().Count("GD_EventComplete"), 1) << "and its funnel copy";
    EXPECT_FALSE(s.transitionCamera->gameObject()->activeSelf())
        << "the transition camera comes on with the teardown";
    EXPECT_TRUE(s.snapshotCamera->enabled());
    EXPECT_TRUE(s.host()->HasPendingTeardown());
    EXPECT_GE(s.host()->FrozenFrame()->renderCount(), 1) << "rendered once at the finish";
    EXPECT_EQ(Host::CurrentMiniGameManager(), game);
    EXPECT_EQ(log->finished, 0);

    // With the win at 0, the clock stood at 1.5 s plus a frame. This step brings it to 2.0 s less
    // one frame, just short of the teardown.
    tw.StepSeconds(0.5 - 2 * tw.dt());
    EXPECT_EQ(log->finished, 0) << "the frozen frame lasts 0.5 s";
    // Now 2.0 s plus two frames, so the teardown has run. Together the two steps pin its moment to
    // within three frames.
    tw.StepSeconds(3 * tw.dt());
    EXPECT_EQ(log->finished, 1);
    EXPECT_EQ(log->results[0], (Managers::MiniGameResult{true, false}));
    EXPECT_EQ(log->levelCompleted, 1);
    EXPECT_EQ(log->endMicroFinished, 1) << "every teardown reports the end micro-game closed";
    EXPECT_EQ(Host::CurrentMiniGameManager(), nullptr);
    EXPECT_FALSE(alive) << "destroyed";
    EXPECT_TRUE(s.transitionCamera->gameObject()->activeSelf());
    EXPECT_FALSE(s.snapshotCamera->enabled());
    EXPECT_EQ(Managers::UIManager::ActivePopupType(), PopupTypes::LevelEndPopup);

    // The frozen frame stays until the next level starts.
    tw.StepSeconds(2);
    EXPECT_TRUE(s.transitionCamera->gameObject()->activeSelf());
    UI::Popups::LevelEndPopupUI::NextLevelClicked.Raise();
    ASSERT_NE(s.current(), nullptr);
    EXPECT_EQ(Levels::Session()->CurrentLevelIndex(), 1);
    EXPECT_FALSE(s.transitionCamera->gameObject()->activeSelf());
}

TEST_F(MiniGameHostTest, TheFrozenFrameTextureIsTheSnapshotCamerasTarget) {
    Start();
    engine::RenderTexture* frame = s.host()->FrozenFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(s.snapshotCamera->targetTexture(), frame);
    EXPECT_EQ(s.backgroundImage->texture(), frame);
    EXPECT_EQ(frame->width(), engine::Screen::width());
    EXPECT_EQ(frame->height(), engine::Screen::height());
    EXPECT_EQ(frame->filterMode, engine::FilterMode::Point);
    EXPECT_EQ(frame->depth, 16);
    EXPECT_TRUE(frame->IsCreated());

    // The snapshot camera takes the minigame camera's view, without the interface layer.
    engine::Camera* gameCamera = s.current()->MiniGameCamera();
    // Every layer is switched on in the game camera, the interface layer included. If the snapshot
    // camera then does not see that layer, the host must have taken it out of the copied mask.
    gameCamera->cullingMask = -1;
    WinAndWaitForTheFinish();
    EXPECT_EQ(s.snapshotCamera->transform()->position(), gameCamera->transform()->position());
    EXPECT_FLOAT_EQ(s.snapshotCamera->fieldOfView, gameCamera->fieldOfView);
    EXPECT_FALSE(s.snapshotCamera->Sees(engine::LayerMask::NameToLayer("UI")));
    EXPECT_TRUE(s.snapshotCamera->Sees(0));
}

TEST_F(MiniGameHostTest, ARestartTearsDownAtOnceWithoutLevelComplete) {
    Start();
    TestGameManager* first = s.current();
    // Losing opens the second-chance popup, so the restart comes while the level is still
    // undecided.
    first->Lose();
    tw.StepSeconds(0.5);
    UI::Panels::GamePanelUI::RestartLevelClicked.Raise();

    // Checked before the world steps again, while the old object is marked for destruction but can
    // still be asked about it.
    EXPECT_TRUE(first->gameObject()->IsBeingDestroyed());
    ASSERT_NE(s.current(), nullptr);
    EXPECT_NE(s.current(), first);
    EXPECT_EQ(log->levelRestarted, 1);
    EXPECT_EQ(log->endMicroFinished, 1);
    EXPECT_EQ(log->started, 1) << "the rebuilt minigame started";
    // Longer than a frozen frame lasts, so a teardown wrongly left waiting would have fired by now
    // and shown up in the counts.
    tw.StepSeconds(1);
    EXPECT_EQ(log->finished, 0);
    EXPECT_EQ(log->levelCompleted, 0);
    EXPECT_EQ(LevelCompleteEvents(), 0);
    // A restart replays the same level, so the index must not move on.
    EXPECT_EQ(Levels::Session()->CurrentLevelIndex(), 0);
}

TEST_F(MiniGameHostTest, AMinigameWithItsOwnRestartSystemSurvivesARestart) {
    s.SetTemplates({TestGameVariant("OwnRestart", {{"_hasOwnRestartSystem", true}})});
    Start();
    TestGameManager* game = s.current();
    // The restart is asked of the minigame itself here, not of the panel. It counts as a level
    // restart, yet the host keeps the same instance.
    game->RestartMiniGame();
    EXPECT_EQ(log->restartedOwn, 1);
    EXPECT_EQ(log->restartedWithout, 0);
    EXPECT_EQ(log->levelRestarted, 1);
    EXPECT_EQ(s.current(), game);
    // Gives a destruction put off to a later frame the time to happen, so the check below would
    // notice it.
    tw.StepFrames(2);
    EXPECT_TRUE(game->gameObject()->activeSelf());
}

TEST_F(MiniGameHostTest, APanelRestartOfAMinigameWithItsOwnRestartLeavesOneInstance) {
    s.SetTemplates({TestGameVariant("OwnRestart", {{"_hasOwnRestartSystem", true}})});
    Start();
    TestGameManager* first = s.current();
    // Unlike a restart through the minigame itself, the panel's button replaces the instance even
    // when the minigame has its own restart system.
    UI::Panels::GamePanelUI::RestartLevelClicked.Raise();

    ASSERT_NE(s.current(), nullptr);
    EXPECT_NE(s.current(), first);
    EXPECT_TRUE(first->gameObject()->IsBeingDestroyed());
    EXPECT_EQ(log->started, 1) << "the rebuilt minigame started";
    EXPECT_EQ(log->finished, 0);
    tw.StepFrames(2);
    // Passing true counts inactive children as well, so an old instance that was merely switched
    // off would still be found.
    EXPECT_EQ(s.host()->GetComponentsInChildren<TestGameManager>(true).size(), 1u);
    // The old one speaks for no level: a finish of the new one ends the level once.
    WinAndWaitForTheFinish();
    // Carries the clock from the finish body past the frozen frame. Had the old instance still
    // been connected, the counts below could exceed one.
    tw.StepSeconds(0.5 + tw.dt());
    EXPECT_EQ(log->finished, 1);
    EXPECT_EQ(log->levelCompleted, 1);
}

TEST_F(MiniGameHostTest, HiddenRestartButtonIsAnnouncedAtStartAndEnd) {
    s.SetTemplates({TestGameVariant("NoRestartButton", {{"_hideRestartButton", true}})});
    Start();
    // The start notice went out inside Start(); the log subscribed after it, so look at the
    // panel's view of it instead: the next level repeats it.
    WinAndWaitForTheFinish();
    // The end notice belongs to the teardown, so the frozen frame has to run out before it is
    // counted.
    tw.StepSeconds(0.5 + tw.dt());
    EXPECT_EQ(log->hideFinished, 1);
    UI::Popups::LevelEndPopupUI::NextLevelClicked.Raise();
    EXPECT_EQ(log->hideStarted, 1);
}

TEST_F(MiniGameHostTest, TheMinigamesLightingIsAppliedAndTheScenesRestored) {
    auto* sceneSun = tw.MakeWith<engine::Light>("SceneSun");
    // The scene gets values that differ from the minigame's, such as fog off against on and skybox
    // against flat ambient light. Both the override and the return to the scene's lighting can
    // then be seen.
    engine::RenderSettings::set_sun(sceneSun);
    engine::RenderSettings::set_fog(false);
    engine::RenderSettings::set_ambientMode(engine::AmbientMode::Skybox);
    // The name is noted before the start, because afterwards the render settings hold the
    // minigame's sky.
    const std::string sceneSky = engine::RenderSettings::skybox()->name;
    Start();

    TestGameManager* game = s.current();
    EXPECT_EQ(engine::RenderSettings::skybox()->name, "TestGameSky");
    EXPECT_EQ(engine::RenderSettings::sun(), game->CustomSun());
    EXPECT_FALSE(sceneSun->gameObject()->activeSelf()) << "the scene's sun gives way";
    EXPECT_EQ(engine::RenderSettings::ambientMode(), engine::AmbientMode::Flat);
    EXPECT_EQ(engine::RenderSettings::ambientLight(), engine::Color(0.4f, 0.35f, 0.3f, 1.f));
    EXPECT_FLOAT_EQ(engine::QualitySettings::shadowDistance(), 12.f);
    EXPECT_TRUE(engine::RenderSettings::fog());
    EXPECT_EQ(engine::RenderSettings::fogMode(), engine::FogMode::Linear);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogStartDistance(), 6.f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogEndDistance(), 40.f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogDensity(), 0.02f);

    WinAndWaitForTheFinish();
    tw.StepSeconds(0.5 + tw.dt());
    EXPECT_EQ(engine::RenderSettings::skybox()->name, sceneSky);
    EXPECT_EQ(engine::RenderSettings::sun(), sceneSun);
    // Putting the sun back in the render settings is not enough: its object was switched off for
    // the minigame's sun and has to be switched on again.
    EXPECT_TRUE(sceneSun->gameObject()->activeSelf());
    EXPECT_FALSE(engine::RenderSettings::fog());
}

TEST_F(MiniGameHostTest, LevelDurationStopsWhenTheSecondChanceOpens) {
    Start();
    tw.StepSeconds(2.0);
    s.current()->Lose();
    // Time spent on the open popup must not count. The clock now stands at 5 s, but the measured
    // duration has to stay at 2 s.
    tw.StepSeconds(3.0);
    // The popup's buttons take the time without measuring again.
    EXPECT_NEAR(s.host()->GetGameplayTime(true, false), 2.0f, 2 * tw.dt());
    UI::Popups::RewardedOptionPopupUI::NoThanksClicked.Raise();
    tw.StepSeconds(0.1);
    ASSERT_EQ(LevelCompleteEvents(), 1);
    EXPECT_NEAR(*LastLevelComplete().Find("m_LevelDuration")->get<float>(), 2.0f, 2 * tw.dt());
    EXPECT_EQ(*LastLevelComplete().Find("IsSuccess")->get<bool>(), false);
}

TEST_F(MiniGameHostTest, FinishParametersCannotReplaceTheLevelEventsOwn) {
    // Stays in scope to the end of the test, so the error is expected whenever the host logs it,
    // here once the level event is put together.
    engine::testing::ExpectError expected(
        "MiniGameSystemManager: the finish parameter \"ScreenName\" is one of the level event's "
        "own and is dropped");
    // One name collides with the level event's own and one does not, which shows that the host
    // drops the clashing entry alone and still sends the rest.
    s.SetTemplates({TestGameVariant(
        "Clash", {{"_finishParameters", {{"ScreenName", "Mine"}, {"Extra", "1"}}}})});
    Start();
    WinAndWaitForTheFinish();
    ASSERT_EQ(LevelCompleteEvents(), 1);
    EXPECT_EQ(LastLevelComplete().Find("ScreenName")->ToString(), "Game");
    EXPECT_EQ(LastLevelComplete().Find("Extra")->ToString(), "1");
    EXPECT_TRUE(tw.log().Contains("\"ScreenName\""));
}

TEST_F(MiniGameHostTest, TheChestRoomHidesOverlaysAndGivesThemBackInOrder) {
    s.AddRecordingOverlays({OverlayTypes::TutorialHandOverlayUI,
                            OverlayTypes::MiniGameDescriptionOverlayUI,
                            OverlayTypes::KeySlotsRect3DOverlayUI,
                            OverlayTypes::Floating3DRewardedKeyOverlayUI});
    GameConfig::SetKeyUsingGames({"B"});  // the level still has its key to give
    auto* roomObject = tw.Make("ChestRoom");
    // Switched off before the component is added, so the room is not active in the scene while its
    // lighting is being set.
    roomObject->SetActive(false);
    auto* room = roomObject->AddComponent<ChestOpeningMetaMiniGameManager>();
    // Chosen as the opposite of the minigame's fog and flat ambient light, so the checks can tell
    // whose lighting is in force.
    room->lighting()._useFog = false;
    room->lighting()._useSkyBoxAsEnvironmentLightingSource = true;
    Start();
    auto* ui = s.scene.ui;
    // Opened in the reverse of the order expected below. MiniGameDescriptionOverlayUI is available
    // too but not opened here, and it must appear in neither list.
    ui->OpenOverlay(OverlayTypes::Floating3DRewardedKeyOverlayUI);
    ui->OpenOverlay(OverlayTypes::KeySlotsRect3DOverlayUI);
    ui->OpenOverlay(OverlayTypes::TutorialHandOverlayUI);
    s.journal.lines.clear();

    Managers::RewardedKeysManager::ChestMiniGameOpening.Raise(room);
    EXPECT_EQ(s.host()->ToBeClosedOverlays(),
              (std::vector<OverlayTypes>{OverlayTypes::TutorialHandOverlayUI,
                                         OverlayTypes::KeySlotsRect3DOverlayUI,
                                         OverlayTypes::Floating3DRewardedKeyOverlayUI}));
    EXPECT_TRUE(Managers::UIManager::ActiveOverlayTypes().empty());
    EXPECT_FALSE(engine::RenderSettings::fog()) << "the room's lighting";
    EXPECT_EQ(engine::RenderSettings::ambientMode(), engine::AmbientMode::Skybox);

    s.journal.lines.clear();
    Managers::RewardedKeysManager::RewardedGameClosed.Raise();
    EXPECT_EQ(Managers::UIManager::ActiveOverlayTypes(),
              (std::vector<OverlayTypes>{OverlayTypes::TutorialHandOverlayUI,
                                         OverlayTypes::KeySlotsRect3DOverlayUI,
                                         OverlayTypes::Floating3DRewardedKeyOverlayUI}));
    // The list is emptied once the overlays are back, so a later closing has nothing old to
    // reopen.
    EXPECT_TRUE(s.host()->ToBeClosedOverlays().empty());
    EXPECT_TRUE(engine::RenderSettings::fog()) << "the minigame's lighting is back";
    EXPECT_EQ(engine::RenderSettings::ambientMode(), engine::AmbientMode::Flat);
}

// A restart pressed while a won level's last frame is frozen must not let that frame's teardown
// take the rebuilt minigame with it or end the level.
TEST_F(MiniGameHostTest, ARestartDuringTheFrozenFrameKeepsTheNewMinigame) {
    Start();
    TestGameManager* won = s.current();
    WinAndWaitForTheFinish();
    ASSERT_TRUE(s.host()->HasPendingTeardown());
    // Lands 0.2 s into the 0.5 s frozen frame, with the won minigame still waiting for its
    // teardown.
    tw.StepSeconds(0.2);

    UI::Panels::GamePanelUI::RestartLevelClicked.Raise();
    TestGameManager* rebuilt = s.current();
    ASSERT_NE(rebuilt, nullptr);
    ASSERT_NE(rebuilt, won);
    engine::Ref<TestGameManager> alive(rebuilt);
    // The restart has to call off the waiting teardown, not just build a new minigame beside it.
    EXPECT_FALSE(s.host()->HasPendingTeardown());

    // The old teardown was due about 0.3 s after the restart, so this passes well beyond it.
    tw.StepSeconds(1.0);
    ASSERT_TRUE(alive) << "the old teardown destroyed the new minigame";
    EXPECT_EQ(Host::CurrentMiniGameManager(), rebuilt);
    EXPECT_TRUE(rebuilt->gameObject()->activeSelf());
    EXPECT_EQ(log->finished, 0);
    EXPECT_EQ(log->levelCompleted, 0);
    EXPECT_EQ(Levels::Session()->CurrentLevelIndex(), 0);
    EXPECT_FALSE(s.transitionCamera->gameObject()->activeSelf());

    // The rebuilt level plays on to a normal end.
    rebuilt->Win();
    // A little over the 1.5 s to the finish body plus the 0.5 s of frozen frame.
    tw.StepSeconds(2.1);
    EXPECT_EQ(log->finished, 1);
    EXPECT_EQ(log->levelCompleted, 1);
}

// The teardown is tied to its minigame even when the host is asked directly.
TEST_F(MiniGameHostTest, AStaleTeardownLeavesALaterMinigameAlone) {
    Start();
    TestGameManager* first = s.current();
    // Takes the host off this minigame's finish event, leaving the direct calls below as what
    // drives it.
    first->Finished.RemoveOwner(s.host());
    s.host()->DisposeMiniGame(true, true);  // frozen frame for the first
    // Something builds the next minigame before the frame is over.
    s.host()->StartMiniGame(MiniGameTypes::NotTheFather, 0, false);
    TestGameManager* second = s.current();
    ASSERT_NE(second, first);
    // Goes past the 0.5 s after which the first minigame's teardown would have acted.
    tw.StepSeconds(1.0);
    EXPECT_EQ(s.current(), second);
    EXPECT_TRUE(second->gameObject()->activeSelf());
    EXPECT_EQ(log->finished, 0);
    EXPECT_EQ(log->levelCompleted, 0);
}

}  // namespace
