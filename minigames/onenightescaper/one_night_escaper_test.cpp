/*
 * Plays the minigame frame by frame in a test world and checks stepping, the noise meter, being
 * caught, escaping, level choice and the camera follower. Most tests call Start, which
 * instantiates a template, hooks its end events and caches the meter, level and man. Time then
 * passes only through Step, which keeps the `time` that delays are measured against. Tests of the
 * meter by itself dispose the man first and feed it changes directly. The follower test skips
 * Start and builds its own objects in the same world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/testing/game_core_scene.h"
#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/haptics/haptics.h"
#include "engine/testing/content_edit.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/recording_animator.h"
#include "engine/testing/test_world.h"
#include "minigames/onenightescaper/one_night_escaper_minigame_manager.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::testing::ReadContent;

using engine::testing::TriggerLog;

using engine::Json;

constexpr const char* kTemplate = "templates/onenightescaper/one_night_escaper.json";

// The authored minigame with its manager's fields changed by `edit`.
std::string EditedMiniGame(const std::string& name, const std::function<void(Json&)>& edit) {
    // Changes a local document and registers it under a new name, so tests that start the shipped
    // template keep the authored fields.
    Json doc = ReadContent(kTemplate);
    // Only components on the template's root object are searched, and they are taken by reference
    // so that `edit` changes `doc` itself.
    for (auto& c : doc["template"]["components"])
        if (c["type"] == "OneNightEscaperMinigameManager") edit(c["fields"]);
    engine::Content::AddTemplate(name, doc);
    return name;
}

// Counts the recorded Haptic calls of one kind since SetUp cleared the recorder; calls with
// another op are skipped.
int Haptics(engine::HapticKind kind) {
    int n = 0;
    for (const auto& c : engine::Haptics::recorder().calls())
        if (c.op == engine::HapticCall::Op::Haptic && c.kind == kind) ++n;
    return n;
}

// Holds the world, the started game and the moments at which it finished or opened the popup. The
// pointers are filled by Start and stay null until then.
class OneNightEscaperTest : public ::testing::Test {
protected:
    // A game manager lets haptics play.
    void SetUp() override {
        scene.Start();
        // The recorder is reached through a static accessor, so calls left over from an earlier
        // test or made while the scene started would otherwise be counted.
        engine::Haptics::recorder().Clear();
    }

    // Both listeners are added before activation, so an end that comes during ActivateMiniGame is
    // still recorded. The meter and level are read only afterwards. With no level to load, `level`
    // and `man` stay null, which the last test relies on.
    void Start(int levelIndex = 0, const std::string& minigame = kTemplate) {
        game = engine::Instantiate<OneNightEscaperMinigameManager>(engine::TemplateRef{minigame});
        ASSERT_NE(game, nullptr);
        game->Finished.Add([this](bool ok, const FinishParameters&) {
            finishedAt = time;
            finishedOk = ok;
        });
        game->RewardedPopupOpening.Add([this] { popupAt = time; });
        game->ActivateMiniGame(levelIndex, false);
        meter = game->Meter();
        level = game->CurrentLevel();
        if (level) man = level->PlayboyController.get();
    }
    // Runs whole frames until at least `seconds` have passed. The 1e-9 margin absorbs rounding in
    // the summed time: with a dt of 0.02, a wait of 0.1 takes five frames, not a sixth because the
    // sum fell a hair short.
    void Step(double seconds) {
        const double end = time + seconds;
        while (time < end - 1e-9) {
            tw.StepFrame();
            // The clock moves on after the frame, so a listener that fires inside StepFrame
            // records the time at which that frame began. Comparisons of such times therefore
            // allow 0.05 s.
            time += tw.dt();
        }
    }
    // Press and release reach the input manager in the same instant with no frame between them, so
    // a check right after Tap sees only what the handlers did directly.
    void Tap() {
        engine::PointerEventData data;
        game->Input()->OnObjectSelected(data);
        game->Input()->OnObjectReleased(data);
    }
    // Waits until the man can step again.
    bool UntilReady(double maxSeconds = 2) {
        // Readiness is tested before each frame, so no time is spent when he is ready already; the
        // last line covers the frame that used up the limit.
        for (double t = 0; t < maxSeconds; t += tw.dt()) {
            if (man->IsReady()) return true;
            Step(tw.dt());
        }
        return man->IsReady();
    }
    // Slow steps, the meter emptying between them, until he is out or `maxSteps` are taken.
    int WalkOut(int maxSteps = 60) {
        // Each tap waits for an empty meter, so noise from one step does not add to the next.
        // IsEnabled is tested in both loops because the escape can come during either wait.
        int steps = 0;
        while (steps < maxSteps && man->IsEnabled()) {
            if (!UntilReady()) break;
            Tap();
            ++steps;
            Step(0.5);
            while (meter->CurrentPercentage() > 0.f && man->IsEnabled()) Step(0.1);
        }
        return steps;
    }
    // The meter at `value` and still, as after steps and a pause.
    void MeterAt(float value) {
        // The argument is added to the present percentage, so it equals the resulting level only
        // when the meter starts at 0; the warning test passes a difference instead. The 0.3 s wait
        // outlasts the 0.2 s bar movement.
        meter->UpdateTheBarRotation(value);
        Step(0.3);
        ASSERT_FALSE(meter->ValueChanging());
    }
    float WarningAlpha() { return meter->WarningImage->color().a; }

    // Declared before the scene, so the world is constructed first and destroyed last.
    engine::testing::TestWorld tw;
    core::testing::GameCoreScene scene{core::testing::GameCoreScene::RecordsFor({LevelIDs::Xa})};
    double time = 0;
    OneNightEscaperMinigameManager* game = nullptr;
    NoiseMeterBehaviour* meter = nullptr;
    OneNightEscaperLevelManager* level = nullptr;
    OneNightEscaperPlayboyController* man = nullptr;
    // -1 means it has not happened. The clock starts at 0, so a recorded moment is never negative
    // and the tests can check the sign.
    double finishedAt = -1, popupAt = -1;
    bool finishedOk = false;
};

// Noise is added within the tap while the body needs frames to move, so the meter is read right
// after Tap and the position half a second later.
TEST_F(OneNightEscaperTest, ATapBeforeHeIsReadyMakesNoNoiseAndNoStep) {
    Start();
    ASSERT_NE(man, nullptr);
    const engine::Vector3 at = man->transform()->position();
    EXPECT_FALSE(man->IsReady());
    Tap();
    Step(0.1);
    EXPECT_EQ(meter->CurrentPercentage(), 0.f);
    EXPECT_EQ(man->transform()->position(), at);
    // Standing on the first point, he turns toward the second and is then ready.
    ASSERT_TRUE(UntilReady(1));
    // Index 0 is the point he stands on, so the first target he can step toward is 1.
    EXPECT_EQ(man->CurrentIndex(), 1);
    Tap();
    EXPECT_FLOAT_EQ(meter->CurrentPercentage(), level->EachStepNoiseFactor());
    EXPECT_FALSE(man->IsReady());
    Tap();
    EXPECT_FLOAT_EQ(meter->CurrentPercentage(), level->EachStepNoiseFactor())
        << "a second tap during the step counted";
    Step(0.5);
    EXPECT_GT(glm::distance(man->transform()->position(), at), 0.1f);
}

TEST_F(OneNightEscaperTest, TheStepClipsMakeHimReadyAndAlternateTheirImpacts) {
    Start();
    TriggerLog animator;
    animator.Watch(man->PlayboyAnimator.get(), "", true);
    ASSERT_TRUE(UntilReady(1));
    EXPECT_FALSE(game->Follower()->Enabled) << "the camera waits for the first landed step";
    Tap();
    EXPECT_EQ(animator.names.back(), "Step2");
    ASSERT_TRUE(UntilReady());
    EXPECT_TRUE(game->Follower()->Enabled);
    EXPECT_TRUE(man->PlayboyRigidbody->isKinematic());
    EXPECT_EQ(man->PlayboyRigidbody->velocity(), engine::Vector3(0.f));
    // The impact follows the step: the first, Step2, lands with RigidImpact and the second, Step1,
    // with MediumImpact. Each is counted only after he is ready again, because the clip's landing
    // triggers it.
    EXPECT_EQ(Haptics(engine::HapticKind::RigidImpact), 1);
    Tap();
    EXPECT_EQ(animator.names.back(), "Step1");
    ASSERT_TRUE(UntilReady());
    EXPECT_EQ(Haptics(engine::HapticKind::MediumImpact), 1);
}

TEST_F(OneNightEscaperTest, TheQuietDecaysTheMeterAboutEveryQuarterSecondAndAStepCancelsIt) {
    Start();
    level->PlayboyController->Dispose();  // the meter alone
    MeterAt(0.5f);
    // The authored factor is negative, as it is added to the meter; the sign is turned to get the
    // size of one decrease.
    const float decay = -level->NoiseDecreaseFactor();
    ASSERT_GT(decay, 0.f);
    level->NoiseCooldown();
    // The two waits bracket the start of the decay: not yet at 0.15 s, running by 0.21 s.
    Step(0.15);
    EXPECT_FALSE(level->Decreasing());
    Step(0.06);
    EXPECT_TRUE(level->Decreasing());
    const float start = meter->CurrentPercentage();
    Step(1.0);
    // The total drop divided by one decrease gives their number, and rounding hides float error.
    // At one per quarter second, a second holds three or four; more would mean that decreases were
    // accepted while the bar still moved.
    const int decays = static_cast<int>(std::lround((start - meter->CurrentPercentage()) / decay));
    EXPECT_GE(decays, 3);
    EXPECT_LE(decays, 4) << "a decrease during a bar movement was taken";

    // A step mid-movement: the decay stops and a 0.2 s movement to the new value starts.
    ASSERT_TRUE(meter->ValueChanging());
    const float before = meter->CurrentPercentage();
    level->MakeNoise();
    EXPECT_FALSE(level->Decreasing());
    EXPECT_FLOAT_EQ(meter->CurrentPercentage(), before + level->EachStepNoiseFactor());
    // The bar swings from 75 degrees at 0 to -75 at 1, so 0.5 is upright at 0 degrees. The
    // percentage jumps at once and the angle follows, short of the target at 0.15 s and on it at
    // 0.22 s.
    const float target = engine::Mathf::Lerp(75.f, -75.f, meter->CurrentPercentage());
    Step(0.15);
    EXPECT_NE(meter->BarAngle(), target);
    Step(0.07);
    EXPECT_NEAR(meter->BarAngle(), target, 1e-3f);
}

TEST_F(OneNightEscaperTest, DecayStopsAtZeroAndTheNextStepShowsAtOnce) {
    Start();
    level->PlayboyController->Dispose();
    MeterAt(0.05f);
    const float angle = meter->BarAngle();
    // 0.05 - 0.2 is held at 0 and no bar movement starts, yet ValueChanging stays true. A further
    // decrease changes nothing, and the later increase of 0.1 must still get through that state.
    meter->UpdateTheBarRotation(-0.2f);
    EXPECT_EQ(meter->CurrentPercentage(), 0.f);
    EXPECT_TRUE(meter->ValueChanging()) << "decay halts at 0 until the next step";
    meter->UpdateTheBarRotation(-0.2f);
    Step(0.3);
    EXPECT_EQ(meter->CurrentPercentage(), 0.f);
    EXPECT_EQ(meter->BarAngle(), angle) << "the bar moved for a decay to 0";
    meter->UpdateTheBarRotation(0.1f);
    EXPECT_FLOAT_EQ(meter->CurrentPercentage(), 0.1f);
    Step(0.3);
    EXPECT_NEAR(meter->BarAngle(), engine::Mathf::Lerp(75.f, -75.f, 0.1f), 1e-3f);
}

TEST_F(OneNightEscaperTest, TheWarningWindowsAndTheWarningImage) {
    Start();
    level->PlayboyController->Dispose();
    TriggerLog warn;
    warn.Watch(meter->Animator.get(), "", true);
    struct Case {
        float value;
        bool warns;
    };
    // Warning and quiet values interleave (0.65 warns, 0.7 does not, 0.75 does, 0.8 does not), so
    // a single threshold could not pass.
    for (const Case& c : {Case{0.65f, true}, Case{0.75f, true}, Case{0.9f, true}, Case{0.7f, false},
                          Case{0.8f, false}, Case{0.82f, false}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.value);
        const float now = meter->CurrentPercentage();
        warn.names.clear();
        // Reached by an increase from just below.
        if (now > c.value - 0.05f) MeterAt(c.value - 0.05f - now);
        // The lowering step can log a "-Warn" of its own. Going from 0.9 to the 0.7 case first
        // adds -0.25 to reach 0.65, and only the rise of 0.05 after this clear is judged.
        warn.names.clear();
        meter->UpdateTheBarRotation(c.value - meter->CurrentPercentage());
        EXPECT_EQ(warn.Count("Warn"), c.warns ? 1 : 0);
        EXPECT_EQ(warn.Count("-Warn"), c.warns ? 0 : 1);
        Step(0.3);
        // The image is invisible up to half and then gains twice the excess: 0.65 gives 0.3 and
        // 0.9 gives 0.8.
        EXPECT_NEAR(WarningAlpha(), std::clamp((c.value - 0.5f) * 2.f, 0.f, 1.f), 1e-3f);
    }
    // A decrease that moves the bar resets the warning.
    MeterAt(0.9f - meter->CurrentPercentage());
    warn.names.clear();
    meter->UpdateTheBarRotation(-0.05f);
    EXPECT_EQ(warn.names, std::vector<std::string>{"-Warn"});
}

TEST_F(OneNightEscaperTest, OnlyAMovementThatEndsAboveTheLimitFails) {
    Start();
    level->PlayboyController->Dispose();
    int fails = 0;
    meter->OnFail.Add([&] { ++fails; });
    MeterAt(0.9f);
    meter->UpdateTheBarRotation(0.08f);  // 0.98, moving
    Step(0.1);
    meter->UpdateTheBarRotation(0.01f);  // cancels that movement, starts its own
    // The first movement would have ended 0.2 s after it began; by now 0.25 s have passed, but
    // only 0.15 s of the second. The next 0.1 s carries the second past its end, and that one
    // fails.
    Step(0.15);
    EXPECT_EQ(fails, 0) << "the cancelled movement checked";
    Step(0.1);
    EXPECT_EQ(fails, 1);
    EXPECT_FALSE(meter->IsEnabled());
    Step(0.35);
    EXPECT_EQ(Haptics(engine::HapticKind::Failure), 1);
    meter->UpdateTheBarRotation(0.1f);
    EXPECT_NEAR(meter->CurrentPercentage(), 0.99f, 1e-5f) << "a change after the fail counted";
    Step(0.5);
    EXPECT_EQ(fails, 1);
}

TEST_F(OneNightEscaperTest, CaughtTheCameraTurnsToHerAndTheSecondChanceOpensTwoSecondsLater) {
    // This scene has no second-chance popup to show.
    engine::testing::ExpectError noPopup("no screen of kind SecondChanceRetryPopup");
    Start();
    TriggerLog woman, meterAnim;
    woman.Watch(level->WomanAnimator.get(), "", true);
    meterAnim.Watch(meter->Animator.get(), "", true);
    ASSERT_TRUE(UntilReady(1));
    // Steps as fast as he can take them.
    int steps = 0;
    // Advances a single frame at a time and taps on the first ready one, leaving the decay too
    // little time to empty the meter. The cap of 40 taps ends the loop if the noise never reaches
    // the limit.
    while (meter->IsEnabled() && steps < 40) {
        if (man->IsReady()) {
            Tap();
            ++steps;
        }
        Step(tw.dt());
    }
    ASSERT_FALSE(meter->IsEnabled()) << "never caught";
    const double caught = time;
    EXPECT_FALSE(man->IsEnabled());
    EXPECT_FALSE(game->Follower()->Enabled);
    const float noise = meter->CurrentPercentage();
    // The turn to her takes about 0.3 s, so "Caught" is missing at 0.28 s and present at 0.33 s,
    // when the camera has also arrived at FailView.
    Step(0.28);
    EXPECT_EQ(woman.Count("Caught"), 0);
    Step(0.05);
    EXPECT_EQ(woman.Count("Caught"), 1);
    EXPECT_EQ(meterAnim.Count("Finish"), 1);
    Tap();
    EXPECT_EQ(meter->CurrentPercentage(), noise) << "a step after the fail";
    const engine::Transform* view = game->transform()->Find("Anchors/FailView");
    EXPECT_NEAR(glm::distance(game->MiniGameCamera()->transform()->position(), view->position()),
                0.f, 1e-3f);
    // 2.23 s after the catch the popup is still closed and at 2.43 s it is open: 0.3 s of turning
    // plus 2 s of waiting.
    Step(1.9);
    EXPECT_LT(popupAt, 0);
    Step(0.2);
    ASSERT_GE(popupAt, 0);
    EXPECT_NEAR(popupAt - caught, 2.3, 0.05);
    EXPECT_LT(finishedAt, 0);
}

TEST_F(OneNightEscaperTest, OutOfTheDoorOnceIsAWinASecondLater) {
    Start();
    TriggerLog door, playboy, meterAnim;
    door.Watch(level->DoorAnimator.get(), "", true);
    playboy.Watch(man->PlayboyAnimator.get(), "", true);
    meterAnim.Watch(meter->Animator.get(), "", true);
    int escapes = 0;
    double escaped = -1;
    man->OnEscaped.Add([&] {
        ++escapes;
        escaped = time;
    });
    WalkOut();
    ASSERT_EQ(escapes, 1) << "stopped at point " << man->CurrentIndex();
    // Entering the last trigger ends the walk without choosing a next target, so the index stays
    // on the final point.
    EXPECT_EQ(man->CurrentIndex(), man->PathLength() - 1) << "the last point moved the index";
    EXPECT_EQ(door.Count("End"), 1);
    EXPECT_EQ(playboy.Count("End"), 1);
    EXPECT_EQ(meterAnim.Count("Finish"), 1);
    const float noise = meter->CurrentPercentage();
    Step(3);
    EXPECT_EQ(meter->CurrentPercentage(), noise) << "the meter still moves after the escape";
    EXPECT_EQ(escapes, 1);
    ASSERT_GE(finishedAt, 0);
    EXPECT_TRUE(finishedOk);
    EXPECT_NEAR(finishedAt - escaped, 1.0, 0.05);
    EXPECT_LT(popupAt, 0);
}

TEST_F(OneNightEscaperTest, AMovementStillRunningAtTheEscapeCannotLoseTheWonLevel) {
    Start();
    MeterAt(0.9f);
    // 0.9 + 0.08 is above the limit, but the check comes only when the movement ends.
    // LevelCompleted arrives first and must stop it, and 3 s covers both that moment and the
    // delayed win.
    meter->UpdateTheBarRotation(0.08f);  // would fail in 0.2 s
    level->LevelCompleted();
    Step(3);
    EXPECT_TRUE(finishedOk);
    EXPECT_LT(popupAt, 0);
    EXPECT_EQ(Haptics(engine::HapticKind::Failure), 0);
}

TEST_F(OneNightEscaperTest, TheSecondLevelAndAnIndexPastTheEndWrapAround) {
    Start(3);
    ASSERT_NE(level, nullptr);
    // Index 3 must come round to the second level, as 3 mod 2 = 1 does for a list of two.
    // Searching backward from position 0 tests for a prefix, so a suffix on the instance's name
    // does no harm.
    EXPECT_EQ(level->gameObject()->name().rfind("LevelXb", 0), 0u);
    EXPECT_GT(WalkOut(), 0);
    Step(2);
    EXPECT_TRUE(finishedOk);
}

TEST_F(OneNightEscaperTest, TheFollowerWaitsToBeEnabledThenFollowsAndTurnsTowardItsSecondPoint) {
    auto* follower = tw.MakeWith<OneNightEscaperCameraFollower>("Camera");
    engine::Transform* target = tw.Make("Target")->transform();
    engine::Transform* look = tw.Make("Look")->transform();
    follower->FollowMethod = FollowType::Rigid;
    follower->FollowOffset = {0, 2, -3};
    follower->transform()->set_position({5, 5, 5});
    tw.StepFrame();  // started: no log about a missing target, nothing moves
    follower->Initialize();
    follower->SetMaster(target, look);
    target->set_position({1, 0, 1});
    look->set_position({1, 0, 4});
    tw.StepFrame();
    EXPECT_EQ(follower->transform()->position(), engine::Vector3(5, 5, 5)) << "moved while off";

    follower->Enabled = true;
    // From the followed position (1, 2, -2) to the look point (1, 0, 4) is (0, -2, 6).
    const engine::Vector3 goal = glm::normalize(engine::Vector3(0, -2, 6));
    float last = 180.f;
    for (int i = 0; i < 120; ++i) {
        tw.StepFrame();
        // Target (1, 0, 1) plus offset (0, 2, -3). The position is exact from the first enabled
        // frame, while the rotation closes in gradually and may not swing back by more than 0.05
        // degrees.
        EXPECT_EQ(follower->transform()->position(), engine::Vector3(1, 2, -2));
        const float angle =
            engine::Vec3::Angle(follower->transform()->rotation() * engine::Vec3::forward, goal);
        EXPECT_LE(angle, last + 0.05f);
        last = angle;
    }
    EXPECT_LT(last, 0.5f);
    // Without a target the follower stays where it is, even though the old target moves away.
    follower->TargetToFollow = {};
    target->set_position({9, 9, 9});
    tw.StepFrame();
    EXPECT_EQ(follower->transform()->position(), engine::Vector3(1, 2, -2));
}

TEST_F(OneNightEscaperTest, WithoutLevelsOrAPathNothingStarts) {
    {
        engine::testing::ExpectError expected("no level templates");
        Start(0, EditedMiniGame("test/one_night_nolevels.json",
                                [](Json& f) { f["_levels"] = Json::array(); }));
    }
    EXPECT_EQ(level, nullptr);
    Step(1);

    Json doc = ReadContent("templates/onenightescaper/level_xa.json");
    // Calls itself for each child because the man may sit at any depth of the level. It needs a
    // named std::function, captured by reference, to be able to do so.
    std::function<void(Json&)> clear = [&](Json& o) {
        if (o.contains("components"))
            for (auto& c : o["components"])
                if (c["type"] == "OneNightEscaperPlayboyController")
                    c["fields"]["_path"] = Json::array();
        if (o.contains("children"))
            for (auto& child : o["children"]) clear(child);
    };
    clear(doc["template"]);
    engine::Content::AddTemplate("test/one_night_nopath.json", doc);
    {
        engine::testing::ExpectError expected("no path to walk");
        Start(0, EditedMiniGame("test/one_night_pathless.json", [](Json& f) {
                  f["_levels"] = Json::array({"test/one_night_nopath.json"});
              }));
    }
    ASSERT_NE(man, nullptr);
    // With an empty path the man exists but is never enabled, so the tap below makes no noise.
    EXPECT_FALSE(man->IsEnabled());
    Tap();
    Step(1);
    EXPECT_EQ(meter->CurrentPercentage(), 0.f);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
