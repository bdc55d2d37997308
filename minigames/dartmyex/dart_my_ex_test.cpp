/*
 * Plays the minigame from its own template in a stepped test world, without the main scene. The
 * base fixture activates the game and offers AimAt and Throw, which set the aim target directly
 * and use pointer events for press and release. The bullseye fixture adds a clock that starts at
 * the release. Tests then step frames and compare score, light colours, time scale and cameras
 * with the expected moments, so many waits are chosen to fall just before or after a delay.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/scripted_random.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/testing/pointer.h"
#include "engine/testing/test_world.h"
#include "minigames/dartmyex/bullseye_manager.h"
#include "minigames/dartmyex/dart_behaviour.h"
#include "minigames/dartmyex/dart_board_trigger_handler.h"
#include "minigames/dartmyex/dart_controller.h"
#include "minigames/dartmyex/dart_my_ex_minigame_manager.h"
#include "minigames/dartmyex/picture_trigger_handler.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::Vector3;

// Holder positions (world) a throw lands near: on the picture off the bullseye, on the board
// beside the picture, and nowhere near the board.
const Vector3 kOnPicture{0.45f, 1.6f, 0.f};
const Vector3 kOnBoard{1.2f, -0.3f, 0.f};
const Vector3 kOffTheBoard{6.f, 0.f, 0.f};

class DartMyExTest : public ::testing::Test {
protected:
    // The half second of stepping outlasts kGrowSeconds (0.35), so tests begin with a full-sized
    // dart in hand.
    void SetUp() override {
        game = engine::Instantiate<DartMyExMinigameManager>(
            engine::TemplateRef{"templates/dartmyex/dart_my_ex.json"});
        ASSERT_NE(game, nullptr);
        game->Finished.Add([this](bool ok, const FinishParameters&) {
            // Unscaled time goes on during a freeze, so it can be compared with release times
            // taken the same way.
            finishedAt = engine::Time::unscaledTime();
            finishedOk = ok;
        });
        game->ActivateMiniGame(0, false);
        tw.StepSeconds(0.5);
        controller = game->dartController();
        ASSERT_NE(controller, nullptr);
    }
    engine::GameObject* Find(const std::string& path) {
        auto* t = game->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    engine::TextMesh* ScoreText() {
        return Find("Board/ScoreText")->GetComponent<engine::TextMesh>();
    }
    engine::SpriteRenderer* BackLight() {
        return Find("Board/BackLight")->GetComponent<engine::SpriteRenderer>();
    }
    // Counts below the holder only; a shot dart has moved under the board and drops out of the
    // count.
    int DartsInHand() {
        return static_cast<int>(
            controller->movingObject()->GetComponentsInChildren<DartBehaviour>().size());
    }
    // Puts the aim at `at` and waits for the holder to settle there.
    void AimAt(const Vector3& at) {
        controller->target()->set_position(at);
        tw.StepSeconds(0.6);
    }
    // Press, aim, release; returns the thrown dart once it had time to land.
    DartBehaviour* Throw(const Vector3& at, double flight = 1.4) {
        // The press comes before CurrentDart is read, because any press but the first replaces the
        // dart.
        engine::testing::Press(tw, {225, 300});
        AimAt(at);
        DartBehaviour* dart = controller->CurrentDart();
        engine::testing::Release(tw);
        tw.StepSeconds(flight);
        return dart;
    }

    engine::testing::TestWorld tw;
    DartMyExMinigameManager* game = nullptr;
    DartController* controller = nullptr;
    // Negative means Finished has not been raised yet.
    double finishedAt = -1;
    bool finishedOk = false;
};

TEST_F(DartMyExTest, TheFirstPressThrowsTheDartMadeAtTheStart) {
    ASSERT_EQ(DartsInHand(), 1);
    DartBehaviour* first = controller->CurrentDart();
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->transform()->localScale().x, 1.f, 1e-4f) << "grown to full size";
    engine::testing::Press(tw, {225, 300});
    EXPECT_EQ(DartsInHand(), 1) << "the first press makes no dart";
    EXPECT_EQ(controller->CurrentDart(), first);
    AimAt(kOnPicture);
    engine::testing::Release(tw);
    // Checked before any frame is stepped: the change of parent happens within the release itself.
    EXPECT_EQ(first->transform()->parent(), controller->Board.get());
    EXPECT_EQ(DartsInHand(), 0);
    tw.StepSeconds(1);
    EXPECT_TRUE(first->hit());
    // The holder drifted back to the origin; the next press brings a new, growing dart.
    EXPECT_LT(glm::length(controller->movingObject()->position()), 1e-3f);
    engine::testing::Press(tw, {225, 300});
    ASSERT_EQ(DartsInHand(), 1);
    EXPECT_NE(controller->CurrentDart(), first);
    // No time has passed since the press, so the dart is still near the start of its growth.
    EXPECT_LT(controller->CurrentDart()->transform()->localScale().x, 0.5f);
}

// Seven hits of 250 make 1750, exactly kFinalStageScore, so LastShot and the green text must be
// absent at 1500 and present at 1750.
TEST_F(DartMyExTest, PictureHitsScoreAndTheSeventhStartsTheFinalStage) {
    for (int hit = 1; hit <= 7; ++hit) {
        SCOPED_TRACE(hit);
        DartBehaviour* dart = Throw(kOnPicture);
        ASSERT_TRUE(dart->hit());
        EXPECT_EQ(DartBoardTriggerHandler::Score, 250 * hit);
        EXPECT_EQ(ScoreText()->text(), std::to_string(250 * hit));
        EXPECT_EQ(controller->LastShot, hit == 7);
        EXPECT_EQ(ScoreText()->color() == engine::Color::Green(), hit == 7);
        // Stuck where it hit, on the board's face.
        const Vector3 p = dart->transform()->position();
        EXPECT_NEAR(p.x, kOnPicture.x, 0.1f);
        EXPECT_NEAR(p.y, kOnPicture.y, 0.2f);
        // Half a second more would show any drift left from physics; the position must be equal to
        // the last bit.
        tw.StepSeconds(0.5);
        EXPECT_EQ(dart->transform()->position(), p) << "a dart that hit stays put";
    }
    // Reaching the score does not finish the level; that takes the fire dart's throw.
    EXPECT_LT(finishedAt, 0);
    // The fire dart comes with the next press; thrown wide of everything, it still wins.
    engine::testing::Press(tw, {225, 300});
    ASSERT_NE(controller->CurrentDart(), nullptr);
    // rfind with position 0 can match at the start only, which makes it a prefix test that ignores
    // whatever follows in the name.
    EXPECT_EQ(controller->CurrentDart()->name().rfind("FireDart", 0), 0u);
    AimAt(kOffTheBoard);
    DartBehaviour* fire = controller->CurrentDart();
    engine::testing::Release(tw);
    const double released = engine::Time::unscaledTime();
    EXPECT_FALSE(controller->subscribed()) << "the input ends with the fire dart";
    // The steps bracket both delays: 0.45 s is before the particle's 0.5 and 0.55 s after it, and
    // 2.15 s is past the finish at 2.
    tw.StepSeconds(0.45);
    EXPECT_FALSE(game->finishParticle()->activeSelf());
    tw.StepSeconds(0.1);
    EXPECT_TRUE(game->finishParticle()->activeSelf());
    tw.StepSeconds(1.6);
    EXPECT_FALSE(fire->hit());
    ASSERT_GE(finishedAt, 0);
    EXPECT_TRUE(finishedOk);
    EXPECT_NEAR(finishedAt - released, 2.0, 0.05);
    // Presses after the end make no dart.
    engine::testing::Press(tw, {225, 300});
    EXPECT_EQ(DartsInHand(), 0);
}

TEST_F(DartMyExTest, ABoardHitFlashesRedAndScoresNothing) {
    // Throw is not used because it steps a fixed time, while the colour checks have to count from
    // the frame of the hit.
    engine::testing::Press(tw, {225, 300});
    AimAt(kOnBoard);
    DartBehaviour* dart = controller->CurrentDart();
    engine::testing::Release(tw);
    engine::SpriteRenderer* light = BackLight();
    ASSERT_TRUE(tw.world().time().unscaledTime > 0);
    // The cap of 120 frames turns a miss into a failed assertion instead of an endless loop.
    for (int i = 0; i < 120 && !dart->hit(); ++i) tw.StepFrame();
    ASSERT_TRUE(dart->hit());
    EXPECT_EQ(DartBoardTriggerHandler::Score, 0);
    EXPECT_EQ(ScoreText()->text(), "0");
    // kFlashSeconds is 0.3, so this lands about where the light turns back; the tolerance on green
    // allows for a frame's difference.
    tw.StepSeconds(0.3);
    EXPECT_NEAR(light->color().r, 1.f, 1e-3f);
    EXPECT_NEAR(light->color().g, 0.f, 0.1f) << "red at the turn";
    EXPECT_GT(light->color().a, 0.9f);
    // 0.65 s in total is past the 0.6 s of both legs.
    tw.StepSeconds(0.35);
    EXPECT_EQ(light->color(), engine::Color(1.f, 1.f, 1.f, 0.43f)) << "and back to its rest";
}

TEST_F(DartMyExTest, APictureHitFlashesGreen) {
    // With no flight time Throw returns straight after the release, and CurrentDart is still the
    // thrown dart until another press.
    Throw(kOnPicture, 0.0);
    DartBehaviour* dart = controller->CurrentDart();
    for (int i = 0; i < 120 && !dart->hit(); ++i) tw.StepFrame();
    tw.StepSeconds(0.3);
    EXPECT_NEAR(BackLight()->color().g, 1.f, 1e-3f);
    EXPECT_NEAR(BackLight()->color().r, 0.f, 0.1f);
}

TEST_F(DartMyExTest, TheScoreCountsUpInStepsOfFiveAndEndsExact) {
    auto* picture = Find("Board/Picture")->GetComponent<PictureTriggerHandler>();
    std::vector<std::string> shown;
    // Called directly, so the count starts on a known frame with no throw or physics involved.
    picture->UpdateScore(250);
    EXPECT_EQ(DartBoardTriggerHandler::Score, 250) << "added at once";
    // The frames have to cover kCountSeconds, or the last text would fall short of 250.
    for (int i = 0; i < 40; ++i) {
        tw.StepFrame();
        if (shown.empty() || shown.back() != ScoreText()->text())
            shown.push_back(ScoreText()->text());
    }
    ASSERT_GT(shown.size(), 2u);
    // Starting below zero lets a first text of 0 pass the strictly rising check.
    int last = -1;
    for (const std::string& s : shown) {
        const int v = std::stoi(s);
        EXPECT_EQ(v % 5, 0) << s;
        EXPECT_GT(v, last);
        last = v;
    }
    EXPECT_EQ(shown.back(), "250");
}

// The cases sit on both sides of the limits: x passes at -0.14 and fails at 0.16 either way, while
// y passes at 0.91 and 1.3 and fails at 0.9 and 1.4.
TEST(Bullseye, OnlyReleasesCloseToTheTestPointFreeze) {
    struct Case {
        float x, y;
        bool freezes;
    };
    const Case cases[] = {
        {0.1f, 1.3f, true},     {0.f, 1.15f, true}, {-0.14f, 0.91f, true}, {0.16f, 1.15f, false},
        {-0.16f, 1.15f, false}, {0.f, 1.4f, false}, {0.f, 0.9f, false},    {0.f, 0.f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BullseyeManager::OnBullseye({c.x, c.y, 0.f}), c.freezes) << c.x << ", " << c.y;
}

class DartMyExBullseyeTest : public DartMyExTest {
protected:
    void ReleaseAt(const Vector3& at) {
        engine::testing::Press(tw, {225, 300});
        AimAt(at);
        engine::testing::Release(tw);
        // Taken after AimAt, so the 0.6 s of settling is not part of the measured time.
        released = engine::Time::unscaledTime();
    }
    double Since() const { return engine::Time::unscaledTime() - released; }
    // The small tolerance keeps rounding in the summed frame times from costing one frame too
    // many.
    void StepTo(double since) {
        while (Since() < since - 1e-9) tw.StepFrame();
    }
    // Both cameras are checked, so neither two active at once nor none counts as the close-up.
    bool CloseUp() {
        return Find("CloseCamera")->activeSelf() && !Find("MainCamera")->activeSelf();
    }

    double released = 0;
};

TEST_F(DartMyExBullseyeTest, AReleaseOnTheBullseyeFreezesHalfASecondAndShowsTheCloseUp) {
    ReleaseAt({0.1f, 1.3f, 0.f});
    StepTo(0.22);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(CloseUp());
    StepTo(0.28);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(CloseUp());
    StepTo(0.73);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    StepTo(0.78);
    EXPECT_EQ(engine::Time::timeScale(), 1.f) << "real time brings the game back";
    EXPECT_TRUE(CloseUp());
    StepTo(1.47);
    EXPECT_TRUE(CloseUp());
    StepTo(1.53);
    EXPECT_FALSE(Find("CloseCamera")->activeSelf());
    EXPECT_TRUE(Find("MainCamera")->activeSelf());
    // The frozen throw still lands on the picture.
    tw.StepSeconds(0.5);
    EXPECT_EQ(DartBoardTriggerHandler::Score, 250);
}

// x is just past the limit at a height that would pass, and each frame is checked so that even a
// brief freeze is caught.
TEST_F(DartMyExBullseyeTest, AReleaseBesideItDoesNot) {
    ReleaseAt({0.16f, 1.15f, 0.f});
    for (int i = 0; i < 120; ++i) {
        tw.StepFrame();
        ASSERT_EQ(engine::Time::timeScale(), 1.f);
        ASSERT_FALSE(CloseUp());
    }
}

TEST_F(DartMyExBullseyeTest, LeavingTheLevelDuringTheFreezeGivesTimeBack) {
    // Deactivating comes first because the same game can be switched on again for the second
    // round; destroying it ends its use.
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        if (destroy) {
            game->gameObject()->SetActive(true);
            tw.StepSeconds(1.2);
        }
        ReleaseAt({0.f, 1.15f, 0.f});
        // 0.4 s is well inside the freeze, which lasts from about 0.25 to 0.75 s.
        StepTo(0.4);
        ASSERT_EQ(engine::Time::timeScale(), 0.f);
        if (destroy)
            engine::Destroy(game->gameObject());
        else
            game->gameObject()->SetActive(false);
        tw.StepFrame();
        EXPECT_EQ(engine::Time::timeScale(), 1.f);
        // The longer wait goes past every moment of the normal sequence, so a leftover timer that
        // stopped time again would show.
        tw.StepSeconds(2);
        EXPECT_EQ(engine::Time::timeScale(), 1.f);
    }
}

TEST_F(DartMyExTest, DartsComeBlueOrGreenByTheDraw) {
    auto& random = core::testing::InstallScriptedRandom();
    // Installed after SetUp, so the starting dart's draw uses none of these: the second press
    // takes 1 for green and the third 0 for blue.
    random.ranges = {1, 0};
    engine::testing::Press(tw, {225, 300});  // the first: no dart
    engine::testing::Release(tw);
    engine::testing::Press(tw, {225, 300});
    EXPECT_EQ(controller->CurrentDart()->name().rfind("GreenDart", 0), 0u);
    engine::testing::Release(tw);
    engine::testing::Press(tw, {225, 300});
    EXPECT_EQ(controller->CurrentDart()->name().rfind("BlueDart", 0), 0u);
}

TEST_F(DartMyExTest, ActivationStartsTheScoreAtZero) {
    // Stands for a score left over from an earlier level, as the static outlives its managers.
    DartBoardTriggerHandler::Score = 1500;
    auto* again = engine::Instantiate<DartMyExMinigameManager>(
        engine::TemplateRef{"templates/dartmyex/dart_my_ex.json"});
    again->ActivateMiniGame(0, true);
    EXPECT_EQ(DartBoardTriggerHandler::Score, 0);
    // The fixture's own manager is still alive here, so this also shows the newer one taking over.
    EXPECT_EQ(DartMyExMinigameManager::Instance(), again);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
