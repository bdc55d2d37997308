/*
 * Drives a test minigame through a simulated world and checks what the base reports: finish
 * delays, replaced finishes, end scores, second chances, activation order and collected keys. The
 * fixture starts a level, hangs recorders on the minigame's events and lets each test step time
 * and compare the records. Parameterized suites cover the delay rule, the winning state and each
 * mode with each ad result. Configuration and templates have to be set before StartLevel, as they
 * are read while the level is built and started.
 */
#include "core/levels/mini_game_manager.h"

#include <gtest/gtest.h>

#include "core/game/game_config.h"
#include "core/levels/level_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/testing/mini_game_scene.h"
#include "core/ui/panels/game_panel_ui.h"
#include "core/ui/popups/rewarded_option_popup_ui.h"
#include "core/ui/ui_manager.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "services/ads/bc_ad_utility.h"

namespace {

using core::testing::MiniGameScene;
using Host = Managers::MiniGameSystemManager;
using Popup = UI::Popups::RewardedOptionPopupUI;
using GameMechBehaviours::MiniGames::FinishParameters;
using TestGameManager = MiniGameScene::TestGameManager;

// A level of the test minigame, started; records how its finishes and restarts come out.
class MiniGameBaseTest : public ::testing::Test {
protected:
    // Template and config changes must come first. A failed assertion in here leaves only this
    // helper, not the calling test.
    void StartLevel() {
        s.Start();
        game = s.current();
        ASSERT_NE(game, nullptr);
        Watch(game);
        // Counts restarts of the whole level, apart from internalRestarts, which counts the
        // minigame's own notice.
        Managers::LevelManager::LevelRestarted.Add([this] { ++restarts; });
    }
    void Watch(TestGameManager* g) {
        // Marks the moment the finish body begins, which comes before the key check and Finished.
        g->OnBeginningFinished.Add([this] { finishedAt = Now(); });
        g->Finished.Add([this](bool success, const FinishParameters& p) {
            finishes.push_back(success);
            lastParameters = p;
        });
        g->Scored.Add([this](int amount, const FeedbackList& f) {
            scores.push_back(amount);
            lastFeedback = f;
        });
        g->RestartedInternally.Add([this] { ++internalRestarts; });
    }
    // Unscaled time is the clock of the finish delay, so measurements also hold at a time scale of
    // 0.
    double Now() { return tw.world().time().unscaledTime; }

    // Declared before the scene that is built on it, so it is destroyed after the scene.
    engine::testing::TestWorld tw;
    MiniGameScene s{tw};
    TestGameManager* game = nullptr;
    // Negative until the finish body runs; tests read that as not finished.
    double finishedAt = -1;
    std::vector<bool> finishes;
    FinishParameters lastParameters;
    std::vector<int> scores;
    FeedbackList lastFeedback;
    int internalRestarts = 0;
    int restarts = 0;
};

// One finish request and the delay it should get: a success that asks for 0.5 expects 1.5, a
// failure that asks for 0.5 expects 0.5.
struct DelayCase {
    bool success;
    float asked;
    double expected;
    float timeScale;
};

class FinishDelayTest : public MiniGameBaseTest, public ::testing::WithParamInterface<DelayCase> {};

// A success gets one more second when it asks for less than one; a failure waits exactly what it
// asks. The delay runs on unscaled time, so a frozen game still finishes.
TEST_P(FinishDelayTest, FinishBodyRunsAfterTheRuleDelay) {
    const DelayCase c = GetParam();
    StartLevel();
    // Set once the level is up, so the chosen scale applies to the delay and not to the start.
    engine::Time::set_timeScale(c.timeScale);
    const double askedAt = Now();
    game->FinishMiniGame(c.success, c.asked);

    // Brackets the moment: for an expected 1.5 the body must not have run at 1.45 and must have
    // run by 1.55.
    tw.StepSeconds(c.expected - 0.05);
    EXPECT_LT(finishedAt, 0) << "finished early";
    tw.StepSeconds(0.1);
    ASSERT_GE(finishedAt, 0) << "never finished";
    // One frame of slack, since the delayed call can run only when a frame is stepped.
    EXPECT_NEAR(finishedAt - askedAt, c.expected, tw.dt() + 1e-6);
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0], c.success);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(game->IsFinishedSuccessfully(), c.success);
}

// The rule turns at exactly 1, which gets no extra second. The last two cases freeze time at scale
// 0 and expect the same delays as a running game.
INSTANTIATE_TEST_SUITE_P(
    DelayRule, FinishDelayTest,
    ::testing::Values(DelayCase{true, 0.5f, 1.5, 1.f}, DelayCase{true, 1.f, 1.0, 1.f},
                      DelayCase{false, 0.5f, 0.5, 1.f}, DelayCase{true, 0.f, 1.0, 1.f},
                      DelayCase{true, 0.01f, 1.01, 1.f}, DelayCase{false, 0.01f, 0.01, 1.f},
                      DelayCase{true, 2.f, 2.0, 0.f}, DelayCase{true, 0.5f, 1.5, 0.f}));

TEST_F(MiniGameBaseTest, ALaterFinishReplacesThePendingOne) {
    StartLevel();
    FinishParameters first = AnalyticParameters{{"Which", "first"}};
    FinishParameters second = AnalyticParameters{{"Which", "second"}};
    const double t0 = Now();
    game->FinishMiniGame(true, 2.f, first);
    tw.StepSeconds(0.5);
    game->FinishMiniGame(false, 0.5f, second);
    // Reaches 3.5 seconds, past the 2.0 at which the first finish was due, so a call left alive
    // would add a second entry.
    tw.StepSeconds(3.0);

    ASSERT_EQ(finishes, std::vector<bool>{false}) << "only the replacement runs";
    // The second request comes at 0.5 and waits 0.5 of its own, which makes 1.0 from the start.
    EXPECT_NEAR(finishedAt - t0, 1.0, tw.dt() + 1e-6);
    ASSERT_TRUE(lastParameters.has_value());
    EXPECT_EQ(lastParameters->Find("Which")->ToString(), "second");
}

struct WinningCase {
    const char* name;
    // (success, delay) of each FinishMiniGame call, in order.
    std::vector<std::pair<bool, float>> requests;
    bool winning;
};

class IsWinningTest : public MiniGameBaseTest, public ::testing::WithParamInterface<WinningCase> {};

// What play-time messages go away on: a win from the moment it is asked for, through its delay
// and after; never a loss, nor a win that a later loss replaced.
TEST_P(IsWinningTest, FromTheRequestThroughTheDelayAndAfter) {
    const WinningCase& c = GetParam();
    StartLevel();
    // The requests go out with no time between them, so just the last one is left pending.
    for (const auto& [success, delay] : c.requests) game->FinishMiniGame(success, delay);
    EXPECT_EQ(game->IsWinning(), c.winning) << "at the request";
    tw.StepSeconds(1.0);
    EXPECT_EQ(game->IsWinning(), c.winning) << "during the delay";
    // The total is now 2.1 seconds, past the delay of 2.0 that the requests use.
    tw.StepSeconds(1.1);
    // With nothing asked the game must still be unfinished.
    EXPECT_EQ(game->IsFinished(), !c.requests.empty());
    EXPECT_EQ(game->IsWinning(), c.winning) << "once finished";
}

// A delay of 2.0 gets no extra second, so wins and losses fall due together and the same steps
// suit each case.
INSTANTIATE_TEST_SUITE_P(
    Requests, IsWinningTest,
    ::testing::Values(WinningCase{"NothingAsked", {}, false},
                      WinningCase{"AWin", {{true, 2.f}}, true},
                      WinningCase{"ALoss", {{false, 2.f}}, false},
                      WinningCase{"AWinReplacedByALoss", {{true, 2.f}, {false, 2.f}}, false},
                      WinningCase{"ALossReplacedByAWin", {{false, 2.f}, {true, 2.f}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniGameBaseTest, AFinishAfterTheBodyRanWaitsForARestart) {
    // A minigame that restarts itself stays alive after its finish once the host lets go of it.
    s.SetTemplates(
        {core::testing::TestGameVariant("OwnRestart", {{"_hasOwnRestartSystem", true}})});
    StartLevel();
    // Takes the host's handlers off, so that the finish does not lead it to tear the minigame
    // down.
    game->Finished.RemoveOwner(s.host());
    game->FinishMiniGame(false, 0.f);
    // A loss with no delay needs no second of waiting, so two frames are enough.
    tw.StepFrames(2);
    ASSERT_TRUE(game->IsFinished());
    // Back to the unfinished mark, so a second run of the body would show.
    finishedAt = -1;
    game->FinishMiniGame(true, 0.f);
    // A win that asks for 0 would come after 1.0, so 1.1 seconds are enough to catch one that was
    // not refused.
    tw.StepSeconds(1.1);
    EXPECT_LT(finishedAt, 0);
    EXPECT_EQ(finishes, std::vector<bool>{false});
    EXPECT_FALSE(game->IsWinning()) << "the refused win counts for nothing";

    game->RestartMiniGame();
    EXPECT_EQ(internalRestarts, 1);
    EXPECT_FALSE(game->IsFinished());
    EXPECT_FALSE(game->IsWinning());
    EXPECT_EQ(s.current(), game) << "its own restart system keeps it";
    // The same request that was refused above is accepted after the restart.
    game->FinishMiniGame(true, 0.f);
    tw.StepSeconds(1.1);
    EXPECT_EQ(finishes, (std::vector<bool>{false, true}));
}

TEST_F(MiniGameBaseTest, EndScoreIsPaidOncePerInstance) {
    StartLevel();
    game->FinishMiniGame(true, 3.f);
    // Replaces the pending win and falls due after 1.5 seconds. Both requests try to pay the
    // score, but only the first does.
    game->FinishMiniGame(true, 0.5f);
    tw.StepSeconds(2.0);
    EXPECT_EQ(scores, std::vector<int>{100});
    EXPECT_EQ(lastFeedback, FeedbackList{FeedbackType::ImageParticleFeedback});
    EXPECT_EQ(Managers::LevelManager::Session()->Score(), 100) << "relayed to the level";
}

TEST(MiniGameEndScoreTest, NothingIsPaidWithoutAPositiveEndScore) {
    // Zero and a negative score share the same early return; each gets a fresh world and scene so
    // that no state carries over.
    for (int score : {0, -5}) {
        SCOPED_TRACE(score);
        engine::testing::TestWorld world;
        MiniGameScene scene(world);
        scene.SetTemplates({core::testing::TestGameVariant("NoScore", {{"_endGameScore", score}})});
        scene.Start();
        int paid = 0;
        scene.current()->Scored.Add([&](int, const FeedbackList&) { ++paid; });
        scene.current()->FinishMiniGame(true, 0.f);
        // Covers the 1.0 delay of the win, so neither the request nor the finish body has paid.
        world.StepSeconds(1.1);
        EXPECT_EQ(paid, 0);
    }
}

// --- second chance ----------------------------------------------------------------------------

enum class Outcome { Restart, Fail, Win };

// The popup mode and the ad's result, with what they should do to the level.
struct ChanceCase {
    bool skipMode;
    AdResult result;
    Outcome outcome;
};

class SecondChanceTest : public MiniGameBaseTest,
                         public ::testing::WithParamInterface<ChanceCase> {};

// The fail popup's watch button shows an ad for the kind's placement; its result decides.
TEST_P(SecondChanceTest, AdResultDecidesTheLevel) {
    const ChanceCase c = GetParam();
    // Must precede StartLevel, because the minigame reads the mode when play starts and not when
    // the popup opens.
    GameConfig::SetUseSkipFailScreen(c.skipMode);
    StartLevel();
    game->Lose();
    EXPECT_EQ(Managers::UIManager::ActivePopupType(),
              c.skipMode ? PopupTypes::SecondChanceSkipPopup : PopupTypes::SecondChanceRetryPopup);

    auto& ads = s.scene.services.ads();
    Popup::WatchRewardedButtonClicked.Raise();
    ASSERT_EQ(ads.Count("ShowRewardedVideo"), 1);
    // The placement is the kind's name, and the result must come back under it to be accepted.
    EXPECT_EQ(ads.calls().back().from, "NotTheFather");
    // Taken before the ad ends, as the finish delay counts from its result.
    const double t0 = Now();
    ASSERT_TRUE(ads.FinishRewarded(c.result));

    if (c.outcome == Outcome::Restart) {
        EXPECT_EQ(internalRestarts, 1);
        EXPECT_EQ(restarts, 1);
        EXPECT_NE(s.current(), game) << "the level was rebuilt";
        // Outlasts the 1.01 seconds a win would need, so a finish set off by mistake would be
        // recorded.
        tw.StepSeconds(1.2);
        EXPECT_TRUE(finishes.empty());
        return;
    }
    tw.StepSeconds(1.2);
    EXPECT_EQ(internalRestarts, 0);
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0], c.outcome == Outcome::Win);
    // Both outcomes ask for 0.01; the win gets the extra second.
    EXPECT_NEAR(finishedAt - t0, c.outcome == Outcome::Win ? 1.01 : 0.01, tw.dt() + 1e-6);
}

// Just REWARD differs within a mode: the other results fail the level in retry mode and restart it
// in skip mode.
INSTANTIATE_TEST_SUITE_P(RetryAndSkip, SecondChanceTest,
                         ::testing::Values(ChanceCase{false, AdResult::REWARD, Outcome::Restart},
                                           ChanceCase{false, AdResult::CLOSE, Outcome::Fail},
                                           ChanceCase{false, AdResult::ERROR, Outcome::Fail},
                                           ChanceCase{false, AdResult::NONE, Outcome::Fail},
                                           ChanceCase{true, AdResult::REWARD, Outcome::Win},
                                           ChanceCase{true, AdResult::CLOSE, Outcome::Restart},
                                           ChanceCase{true, AdResult::ERROR, Outcome::Restart},
                                           ChanceCase{true, AdResult::NONE, Outcome::Restart}));

TEST_F(MiniGameBaseTest, NoThanksFailsInRetryMode) {
    StartLevel();
    game->Lose();
    const double t0 = Now();
    Popup::NoThanksClicked.Raise();
    tw.StepSeconds(0.1);
    EXPECT_EQ(finishes, std::vector<bool>{false});
    // The loss keeps its short delay, with no extra second.
    EXPECT_NEAR(finishedAt - t0, 0.01, tw.dt() + 1e-6);
}

TEST_F(MiniGameBaseTest, NoThanksRetriesInSkipMode) {
    GameConfig::SetUseSkipFailScreen(true);
    StartLevel();
    game->Lose();
    Popup::NoThanksClicked.Raise();
    EXPECT_EQ(internalRestarts, 1);
    EXPECT_EQ(restarts, 1);
    EXPECT_NE(s.current(), game);
    tw.StepSeconds(1.2);
    // Skip mode grants another try here, so no finish may follow the restart.
    EXPECT_TRUE(finishes.empty());
}

// Rewarded ads of the key room, a bubble or a micro-game carry other placements.
TEST_F(MiniGameBaseTest, OtherPlacementsLeaveTheMinigameAlone) {
    StartLevel();
    game->Lose();
    // Includes near misses: a placement that only begins with the kind's name, an empty one and a
    // lower-case one. The match has to be whole and case-sensitive.
    for (const char* from : {"3MoreKeys", "MoneyBubbleFloating3DRewardedPrimaryMoneyOverlayUI",
                             "NotTheFatherMysteryBox", "", "notthefather"})
        for (AdResult r : {AdResult::REWARD, AdResult::CLOSE})
            BC_AdUtility::OnRewardedAdWatched.Raise("unit", from, r);
    tw.StepSeconds(1.2);
    EXPECT_TRUE(finishes.empty());
    EXPECT_EQ(internalRestarts, 0);
    EXPECT_EQ(s.current(), game);
}

TEST_F(MiniGameBaseTest, WithoutAFailScreenTheRetryPopupOpensButNothingReachesIt) {
    s.SetTemplates({core::testing::TestGameVariant("NoFail", {{"_hasFailScreen", false}})});
    GameConfig::SetUseSkipFailScreen(true);  // read only by minigames with a fail screen
    StartLevel();
    game->Lose();
    // The retry popup appears although skip mode is configured, since that setting is not taken
    // over without a fail screen.
    EXPECT_EQ(Managers::UIManager::ActivePopupType(), PopupTypes::SecondChanceRetryPopup);
    EXPECT_EQ(s.journal.Count("SecondChanceRetryPopup.Opened"), 1);

    Popup::WatchRewardedButtonClicked.Raise();
    Popup::NoThanksClicked.Raise();
    // The right placement and a reward still do nothing, because the ad handler was never added.
    BC_AdUtility::OnRewardedAdWatched.Raise("unit", "NotTheFather", AdResult::REWARD);
    tw.StepSeconds(1.2);
    EXPECT_EQ(s.scene.services.ads().Count("ShowRewardedVideo"), 0);
    EXPECT_TRUE(finishes.empty());
    EXPECT_EQ(internalRestarts, 0);
}

TEST_F(MiniGameBaseTest, FailScreenHandlersLiveUntilDeactivation) {
    StartLevel();
    EXPECT_EQ(Popup::WatchRewardedButtonClicked.Count(), 1);
    EXPECT_EQ(Popup::NoThanksClicked.Count(), 1);
    // The ad event may have other listeners, so the test compares counts before and after instead
    // of expecting zero.
    const int adListeners = BC_AdUtility::OnRewardedAdWatched.Count();
    game->FinishMiniGame(true, 0.f);
    tw.StepSeconds(1.6);  // finish body, then the frozen frame's teardown
    EXPECT_EQ(Popup::WatchRewardedButtonClicked.Count(), 0);
    EXPECT_EQ(Popup::NoThanksClicked.Count(), 0);
    EXPECT_EQ(BC_AdUtility::OnRewardedAdWatched.Count(), adListeners - 1);
}

// --- activation -------------------------------------------------------------------------------

TEST_F(MiniGameBaseTest, WithoutMicroGamesThePlayPhaseStartsAtOnceWithOneStartNotice) {
    int started = 0, frontFinished = 0;
    // Added before StartLevel, since the notices go out during activation.
    Host::MiniGameStarted.Add([&](MiniGameTypes t) {
        EXPECT_EQ(t, MiniGameTypes::NotTheFather);
        ++started;
    });
    Host::FrontMicroGameFinished.Add([&](MiniGameTypes) { ++frontFinished; });
    StartLevel();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(frontFinished, 1);
    // The rewarded object is handled twice: once before a micro-game could open and again as play
    // starts, both times without a reward.
    EXPECT_EQ(game->HookCalls(),
              (std::vector<std::string>{"BeforeActivated(0)", "RewardedObject(false)",
                                        "RewardedObject(false)", "AfterActivated"}));
    EXPECT_TRUE(game->gameObject()->activeSelf());
    EXPECT_EQ(game->CurrentMicroGame(), nullptr);
}

TEST_F(MiniGameBaseTest, ACollectedKeyIsReportedAtItsScreenPoint) {
    StartLevel();
    auto* key = tw.Make("Key", game->gameObject());
    key->transform()->set_position({0.5f, 1.f, 2.f});
    // A quarter turn, so a rotation that was never reported could not match.
    key->transform()->set_rotation(engine::Quat::Euler({0, 90, 0}));
    engine::Vector3 screen{-1};
    engine::Quaternion rotation{1, 0, 0, 0};
    // Listens on the host, so the relay from the minigame is covered too.
    Host::MiniGameInGameKeyCollected.Add([&](engine::Vector3 p, engine::Quaternion q) {
        screen = p;
        rotation = q;
    });
    game->CollectKey(key->transform());
    const engine::Vector3 expected = game->MiniGameCamera()->WorldToScreenPoint({0.5f, 1.f, 2.f});
    EXPECT_NEAR(screen.x, expected.x, 1e-3);
    EXPECT_NEAR(screen.y, expected.y, 1e-3);
    EXPECT_NEAR(screen.z, expected.z, 1e-3);
    // A quaternion and its negative describe the same rotation, hence the absolute value of the
    // dot product.
    EXPECT_NEAR(std::abs(glm::dot(rotation, key->transform()->rotation())), 1.f, 1e-5);
}

}  // namespace
