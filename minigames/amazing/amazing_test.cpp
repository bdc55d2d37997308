// Amazing's rules on its own template: the walk, the line of sight, the watcher's looks and the
// outcome.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/levels/level_ids.h"
#include "core/testing/game_core_scene.h"
#include "core/util/anim_event_trigger_detector.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/haptics/haptics.h"
#include "engine/haptics/haptics_recorder.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "minigames/amazing/amazing_enemy.h"
#include "minigames/amazing/amazing_gameplay.h"
#include "minigames/amazing/amazing_minigame_manager.h"
#include "minigames/amazing/amazing_player.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::Vector3;

const char* kTemplate = "templates/amazing/amazing.json";

// Runs the real template in a test world. Each test calls Start itself, so that it can first
// declare the errors it expects.
class AmazingTest : public ::testing::Test {
protected:
    void SetUp() override { scene.Start(); }
    void Start() {
        game = engine::Instantiate<Amazing_MinigameManager>(engine::TemplateRef{kTemplate});
        ASSERT_NE(game, nullptr);
        // Both listeners note the unscaled time of their event, to be compared with Now().
        game->Finished.Add([this](bool ok, const FinishParameters&) {
            finishedAt = Now();
            finishedOk = ok;
        });
        game->RewardedPopupOpening.Add([this] { popupAt = Now(); });
        game->ActivateMiniGame(0, false);
        gameplay = game->gameplay();
        ASSERT_NE(gameplay, nullptr);
        player = gameplay->player();
        ASSERT_EQ(gameplay->enemies().size(), 1u);
        watcher = gameplay->enemies()[0].get();
        ASSERT_TRUE(player && watcher);
        Watch(watcher->animator(), watcherTriggers);
        Watch(gameplay->girlAnimator(), girlTriggers);
        Watch(player->GetComponent<engine::Animator>(), playerTriggers);
        // The logs are attached before this frame, so the triggers it causes are recorded.
        tw.StepFrame();
    }
    // Replaces the log with a fresh one and records each SetTrigger with its scaled time. The
    // listener holds its own share of the vector, because the animator lives in the world, which
    // is destroyed after the fixture's log pointers.
    void Watch(engine::Animator* animator,
               std::shared_ptr<std::vector<std::pair<double, std::string>>>& into) {
        ASSERT_NE(animator, nullptr);
        into = std::make_shared<std::vector<std::pair<double, std::string>>>();
        auto log = into;
        animator->callMade.Add([log](const engine::AnimatorCall& call) {
            if (call.kind == engine::AnimatorCall::Kind::SetTrigger)
                log->push_back({engine::Time::time(), call.name});
        });
    }
    // Searches the whole log, so a test that waits for a second trigger of the same name has to
    // clear the log first.
    static bool Has(const std::shared_ptr<std::vector<std::pair<double, std::string>>>& log,
                    const std::string& name) {
        for (const auto& entry : *log)
            if (entry.second == name) return true;
        return false;
    }
    static double Now() { return engine::Time::unscaledTime(); }
    void Step(double seconds) { tw.StepSeconds(seconds); }
    // The watcher's look animation as its relay reports it.
    void LookEvent(const std::string& key) {
        // Sends the event at once, which lets a test open or close the vision box without waiting
        // for a scheduled look.
        watcher->GetComponent<Utilities::AnimEventTriggerDetector>()->OnAnimEvent(key);
    }
    // Moves him along x only; height and depth stay as authored, so the ray keeps its line.
    void PlaceAt(float x) {
        Vector3 p = player->transform()->position();
        p.x = x;
        player->transform()->set_position(p);
    }
    std::vector<std::string> Haptics() { return engine::Haptics::recorder().Lines(); }

    // Declared first, so the world exists before the scene is built and is still there while the
    // other members are destroyed.
    engine::testing::TestWorld tw;
    core::testing::GameCoreScene scene{core::testing::GameCoreScene::RecordsFor({LevelIDs::Qa})};
    Amazing_MinigameManager* game = nullptr;
    Amazing_Gameplay* gameplay = nullptr;
    Amazing_Player* player = nullptr;
    Amazing_Enemy* watcher = nullptr;
    std::shared_ptr<std::vector<std::pair<double, std::string>>> watcherTriggers, girlTriggers,
        playerTriggers;
    // Negative means the event has not happened yet; the tests check this with EXPECT_LT against
    // 0.
    double finishedAt = -1, popupAt = -1;
    bool finishedOk = false;
};

TEST_F(AmazingTest, TheSetupHasAHiddenVisionBoxAGoalAndHidesTheRestartButton) {
    Start();
    EXPECT_TRUE(game->HideRestartButton());
    ASSERT_NE(watcher->visionBox(), nullptr);
    EXPECT_EQ(watcher->visionBox()->gameObject()->layer(), Amazing_Player::kVisionLayer);
    EXPECT_FALSE(watcher->visionBox()->enabled());
    auto* girl = gameplay->girlAnimator()->GetComponent<engine::Collider>();
    ASSERT_NE(girl, nullptr);
    EXPECT_EQ(girl->gameObject()->layer(), Amazing_Player::kGoalLayer);
    EXPECT_FALSE(player->isFinished());
    EXPECT_NE(player->rayStart(), nullptr);
}

TEST_F(AmazingTest, HoldingWalksLeftAndReleasingStops) {
    Start();
    // Selected ignores its vector, so a zero one starts the walk as well as any other.
    player->Selected({0, 0, 0});
    EXPECT_TRUE(player->isMoving());
    EXPECT_EQ(player->body()->velocity(), Vector3(-player->speed(), 0, 0));
    EXPECT_EQ(playerTriggers->back().second, "Walk");
    const float from = player->transform()->position().x;
    Step(0.5);
    // Half a second at full speed to the left gives -0.5 times the speed; the tolerance allows for
    // whole frames.
    EXPECT_NEAR(player->transform()->position().x - from, -0.5f * player->speed(), 0.05f);
    player->Released();
    EXPECT_FALSE(player->isMoving());
    EXPECT_EQ(player->body()->velocity(), Vector3(0.f));
    EXPECT_EQ(playerTriggers->back().second, "Stop");
}

TEST_F(AmazingTest,
       LooksComeThreeAndAHalfToFiveAndAHalfSecondsInThenFourAndAHalfToSixAfterEachEnd) {
    Start();
    // Look times are in scaled time, the same clock that Watch writes into the log.
    const double start = engine::Time::time();
    while (!Has(watcherTriggers, "LookingHere") && engine::Time::time() - start < 7) tw.StepFrame();
    ASSERT_TRUE(Has(watcherTriggers, "LookingHere"));
    const double first = watcherTriggers->back().first - start;
    // The range is widened by 0.02 s at both ends because a look can only be noticed on a frame.
    EXPECT_GE(first, 3.5 - 0.02);
    EXPECT_LE(first, 5.5 + 0.02);
    // The look animation's own events: the box is on between them.
    PlaceAt(1.3f);  // behind the near bush, so the look does not end the game
    // Without this the first look's entry would satisfy the wait for the second one straight away.
    watcherTriggers->clear();
    const double looked = engine::Time::time();
    while (!watcher->visionBox()->enabled() && engine::Time::time() - looked < 1) tw.StepFrame();
    ASSERT_TRUE(watcher->visionBox()->enabled()) << "no warning";
    while (watcher->visionBox()->enabled() && engine::Time::time() - looked < 4) tw.StepFrame();
    ASSERT_FALSE(watcher->visionBox()->enabled()) << "the look did not end";
    // The next wait is measured from the frame in which the box went off, not from the trigger
    // that began the look.
    const double closed = engine::Time::time();
    while (!Has(watcherTriggers, "LookingHere") && engine::Time::time() - closed < 7)
        tw.StepFrame();
    ASSERT_TRUE(Has(watcherTriggers, "LookingHere"));
    const double next = watcherTriggers->back().first - closed;
    EXPECT_GE(next, 4.5 - 0.02);
    EXPECT_LE(next, 6.0 + 0.02);
    EXPECT_FALSE(player->isFinished());
}

TEST_F(AmazingTest, StandingStillInTheOpenIsBustedAndTheFailureHapticComesWithThePopup) {
    // Opening the retry popup in this setup reports this error, so it is declared before anything
    // can raise it.
    engine::testing::ExpectError noPopup("no screen of kind SecondChanceRetryPopup");
    Start();
    PlaceAt(2.2f);  // between the bushes
    Step(0.1);
    // Drops whatever was recorded so far, so the later comparisons see only what the bust causes.
    engine::Haptics::recorder().Clear();
    const double at = Now();
    LookEvent("Warning");
    // One frame is enough: the event has turned the box on, and the player's next Update casts
    // into it.
    tw.StepFrame();
    ASSERT_TRUE(player->isFinished());
    EXPECT_EQ(playerTriggers->back().second, "Busted");
    EXPECT_EQ(player->vision.collider.get(), watcher->visionBox());
    EXPECT_TRUE(Haptics().empty());
    // Stops just short of two seconds after the bust; the 0.2 s step further down crosses that
    // mark, which pins the delay from both sides.
    Step(1.9);
    EXPECT_LT(popupAt, 0);
    EXPECT_TRUE(Haptics().empty());
    Step(0.2);
    EXPECT_NEAR(popupAt - at, 2.0, 0.05);
    EXPECT_EQ(Haptics(), std::vector<std::string>{"Haptic(Failure)"});
    // A bust opens the popup but does not raise Finished by this time.
    EXPECT_LT(finishedAt, 0);
}

TEST_F(AmazingTest, ABoxThatIsOffOrABushInTheWayIsNotSeen) {
    Start();
    PlaceAt(2.2f);
    Step(0.3);
    EXPECT_FALSE(player->isFinished()) << "the box is off before the warning";
    // No frame runs between the two events, so no ray is cast while the box is on. The wait that
    // follows shows that the box stays off.
    LookEvent("Warning");
    LookEvent("LookEnd");
    Step(0.3);
    EXPECT_FALSE(player->isFinished()) << "and off again after the look";
    // Behind either bush the look meets leaves first.
    for (float x : {3.1f, 1.3f}) {
        // Moved while the box is off, so he is never in the open during a look. The LookEnd at the
        // bottom of the loop restores that for the next position.
        PlaceAt(x);
        LookEvent("Warning");
        Step(0.3);
        EXPECT_FALSE(player->isFinished()) << x;
        LookEvent("LookEnd");
    }
}

TEST_F(AmazingTest, SeeingTheGirlWinsWithTheSuccessHapticAndFinishesTwoSecondsLater) {
    Start();
    engine::Haptics::recorder().Clear();
    player->Selected({0, 0, 0});
    // Starts to the right of where the girl comes into sight. He has to walk at least 0.25 units,
    // from 0.3 to 0.05 or less, before the win.
    PlaceAt(0.3f);
    const double at = Now();
    double wonAt = -1;
    while (!player->isFinished() && Now() - at < 2) tw.StepFrame();
    // Taken after the loop, since the two second delay runs from the win and not from the start of
    // the walk.
    wonAt = Now();
    ASSERT_TRUE(player->isFinished());
    EXPECT_LE(player->transform()->position().x, 0.05f);
    // The stored hit is still the one that decided the outcome, because Update stops casting once
    // he is finished.
    EXPECT_EQ(player->vision.gameObject(), gameplay->girlAnimator()->gameObject());
    // The success haptic is there at once, whereas the failure one waits for the popup.
    EXPECT_EQ(Haptics(), std::vector<std::string>{"Haptic(Success)"});
    EXPECT_TRUE(Has(girlTriggers, "Win"));
    EXPECT_EQ(playerTriggers->back().second, "Win");
    EXPECT_EQ(player->body()->velocity(), Vector3(0.f));
    Step(1.9);
    EXPECT_LT(finishedAt, 0);
    Step(0.2);
    EXPECT_NEAR(finishedAt - wonAt, 2.0, 0.05);
    EXPECT_TRUE(finishedOk);
}

TEST_F(AmazingTest, NothingChangesOnceTheOutcomeIsDecided) {
    engine::testing::ExpectError noPopup("no screen of kind SecondChanceRetryPopup");
    Start();
    PlaceAt(2.2f);
    LookEvent("Warning");
    tw.StepFrame();
    ASSERT_TRUE(player->isFinished());
    // Any call below that got past the finished flag would send a trigger and raise this count.
    const size_t triggers = playerTriggers->size();
    player->Selected({0, 0, 0});
    EXPECT_FALSE(player->isMoving());
    player->Released();
    // Called directly to show that Finish itself refuses a second outcome, not just Update.
    player->Win();
    PlaceAt(-0.5f);  // the girl in sight now changes nothing
    LookEvent("LookEnd");
    Step(3);
    EXPECT_EQ(playerTriggers->size(), triggers);
    EXPECT_FALSE(Has(girlTriggers, "Win"));
    // The bust stands: its popup has opened and no win has been reported.
    EXPECT_LT(finishedAt, 0);
    EXPECT_GT(popupAt, 0);
    // The watcher keeps looking.
    EXPECT_GT(watcher->nextLookAt(), engine::Time::time());
}

TEST_F(AmazingTest, ALevelEndBeforeThePopupLeavesNothingBehind) {
    Start();
    PlaceAt(2.2f);
    LookEvent("Warning");
    tw.StepFrame();
    ASSERT_TRUE(player->isFinished());
    engine::Haptics::recorder().Clear();
    // Destroys the game inside the two second wait before the popup. The pointers set by Start
    // must not be used after this; the checks below read only the fixture's own values and the
    // recorder.
    engine::DestroyImmediate(game->gameObject());
    Step(3);
    EXPECT_LT(popupAt, 0);
    EXPECT_TRUE(Haptics().empty());
}

TEST_F(AmazingTest, ASuspectingWatcherSkipsItsLookUntilItIsSafe) {
    Start();
    watcher->Suspecting(true);
    EXPECT_EQ(watcherTriggers->back().second, "Suspect");
    // Longer than the 5.5 s by which a first look is due, so the missing trigger can only come
    // from the suspicion.
    Step(6);
    EXPECT_FALSE(Has(watcherTriggers, "LookingHere"));
    const double safeAt = engine::Time::time();
    watcher->Suspecting(false);
    EXPECT_EQ(watcherTriggers->back().second, "Safe");
    EXPECT_FALSE(watcher->suspecting());
    // Becoming safe draws a new wait of 4.5 to 6 s, counted from this moment. The slack here is
    // only for rounding, since no frame is stepped in between.
    EXPECT_GE(watcher->nextLookAt() - safeAt, 4.5 - 1e-3);
    EXPECT_LE(watcher->nextLookAt() - safeAt, 6.0 + 1e-3);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
