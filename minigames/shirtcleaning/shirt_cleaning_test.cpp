/*
 * Tests the counting rules on a small painted surface, then the authored minigame as a player
 * would drive it. The fixture loads the template, sends pointer events to its input area and steps
 * a test world frame by frame. It sums the frame times itself and stamps the finish and popup
 * callbacks with that sum, so delays can be checked against the countdown. A stamp of -1 means the
 * event hasn't come.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/input/input_event_handler.h"
#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/haptics/haptics.h"
#include "engine/paint/change_counter.h"
#include "engine/paint/paintable.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/testing/recording_animator.h"
#include "engine/testing/test_world.h"
#include "minigames/shirtcleaning/brush_controller.h"
#include "minigames/shirtcleaning/change_counter_behaviour.h"
#include "minigames/shirtcleaning/cleaner_handler.h"
#include "minigames/shirtcleaning/paint_counter.h"
#include "minigames/shirtcleaning/shirt_cleaning_minigame_manager.h"
#include "minigames/shirtcleaning/shirt_cleaning_scenario_controller.h"
#include "minigames/shirtcleaning/timer_behaviour.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::Vector3;

// A 16 x 16 white surface and a counter of what is no longer white, whose count is set by
// painting that many texels.
struct CountRig {
    // The object stays inactive while it is put together, so the texture and the counter's surface
    // are in place when activation wakes the components.
    explicit CountRig(engine::testing::TestWorld& tw) {
        texture = std::make_shared<engine::Texture2D>(16, 16);
        texture->WritePixels(std::vector<engine::Color32>(256, {255, 255, 255, 255}), 16, 16);
        auto* go = tw.Make("Surface");
        go->SetActive(false);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::PrimitiveType::Quad;
        r->material().set_mainTexture(texture.get());
        surface = go->AddComponent<engine::Paintable>();
        counter = go->AddComponent<engine::ChangeCounter>();
        counter->SetPaintable(surface);
        go->SetActive(true);
    }
    // Visits all 256 texels, painting the first n red and erasing the rest, so the count can fall
    // as well as rise: going from 8 to 1 erases texels 1 to 7.
    void SetCount(int n) {
        for (int i = 0; i < 256; ++i) {
            engine::Dab d;
            // Aims at the texel's centre: i = 17 is column 1, row 1, so uv is (1.5 / 16, 1.5 / 16)
            // = (0.09375, 0.09375).
            d.uv = {(i % 16 + 0.5f) / 16.f, (i / 16 + 0.5f) / 16.f};
            d.radius = 0.5f;
            d.color = engine::Color(1, 0, 0, 1);
            d.mode = i < n ? engine::PaintMode::Paint : engine::PaintMode::Erase;
            surface->Stamp(d);
        }
        // Also catches a dab that spills into a neighbouring texel. A failed ASSERT leaves only
        // this helper; the calling test goes on.
        ASSERT_EQ(counter->count(), n);
    }
    std::shared_ptr<engine::Texture2D> texture;
    engine::Paintable* surface = nullptr;
    engine::ChangeCounter* counter = nullptr;
};

// Feeds each series to a fresh counter, one Tick per count, and notes the index at which the end
// is first raised. Rising to 10 through 0, 5, 9, 10 gives index 3.
TEST(PaintCounterTrend, EndsWhenTheCountReachesTheTargetInItsDirection) {
    struct Case {
        const char* what;
        Trend trend;
        float target;
        std::vector<int> counts;
        int endsAt;  // index into counts, -1 for never
    };
    // In the falling series 0, 10, 5, 4 the opening 0 is already below the target 4, yet the end
    // is due at index 3, because 0 counts as no reading.
    const Case cases[] = {
        {"rising to its target", Trend::Ascending, 10, {0, 5, 9, 10, 12}, 3},
        {"first reading already past it", Trend::Ascending, 3, {0, 5}, 1},
        {"target 0 read as no reading", Trend::Descending, 0, {8, 1, 0, 0}, -1},
        {"falling to its target", Trend::Descending, 4, {0, 10, 5, 4}, 3},
        {"falling below it in one step", Trend::Descending, 4, {12, 2}, 1},
        {"an unknown trend", static_cast<Trend>(7), 3, {1, 50, 200}, -1},
    };
    for (const Case& c : cases) {
        engine::testing::TestWorld tw;
        CountRig rig(tw);
        PaintCounter counter(c.target, rig.counter, c.trend);
        int ends = 0, endedAt = -1;
        counter.OnPaintEnd.Add([&] { ++ends; });
        for (size_t i = 0; i < c.counts.size(); ++i) {
            rig.SetCount(c.counts[i]);
            const int before = ends;
            counter.Tick();
            // Keeps the first end only; whether further ticks past the target raise it again isn't
            // checked here.
            if (ends > before && endedAt < 0) endedAt = static_cast<int>(i);
        }
        EXPECT_EQ(endedAt, c.endsAt) << c.what;
    }
}

// The watcher stops itself at its end, and SetRun(true) arms it again.
TEST(PaintCounterTrend, TheWatcherRaisesItsEndOnceUntilRunAgain) {
    engine::testing::TestWorld tw;
    CountRig rig(tw);
    auto* go = tw.Make("Watcher");
    go->SetActive(false);
    auto* watcher = go->AddComponent<ChangeCounterBehaviour>();
    watcher->Counter = engine::Ref<engine::ChangeCounter>(rig.counter);
    watcher->PaintValue = 5;
    go->SetActive(true);
    int ends = 0;
    tw.StepFrame();
    watcher->onPaintEnd().Add([&] { ++ends; });
    rig.SetCount(6);
    // A count of 6 is past the target of 5 on all five frames, yet one end is expected.
    tw.StepFrames(5);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(watcher->running());
    // The count is still 6, so the next frame ends the new run at once.
    watcher->SetRun(true);
    tw.StepFrame();
    EXPECT_EQ(ends, 2);
}

// The authored minigame, activated on its own, its finger driven through its input area.
class ShirtCleaningTest : public ::testing::Test {
protected:
    // The callbacks and animator recorders are attached before activation, so nothing raised from
    // then on is missed. Time is still 0 at activation, which lets tests compare it directly with
    // the countdown; they start about 0.1 s in.
    void SetUp() override {
        game = engine::Instantiate<ShirtCleaningMinigameManager>(
            engine::TemplateRef{"templates/shirtcleaning/shirt_cleaning.json"});
        ASSERT_NE(game, nullptr);
        game->Finished.Add([this](bool ok, const FinishParameters&) {
            finishedAt = time;
            finishedOk = ok;
        });
        game->RewardedPopupOpening.Add([this] { popupAt = time; });
        man = std::make_unique<engine::testing::AnimatorRecorder>(
            Find("Man")->GetComponent<engine::Animator>());
        woman = std::make_unique<engine::testing::AnimatorRecorder>(
            Find("Woman")->GetComponent<engine::Animator>());
        game->ActivateMiniGame(0, false);
        Step(0.1);
    }
    void Step(double seconds) {
        const double end = time + seconds;
        // The small tolerance absorbs rounding in the summed frame times. With a dt of 0.02,
        // Step(0.1) runs five frames even if the sum lands just under 0.1. Whole frames are run,
        // so a step can overshoot by part of one.
        while (time < end - 1e-9) {
            tw.StepFrame();
            // Added after the frame, so a callback raised inside it is stamped with the time
            // before the frame. The tolerances on delays have to allow for that.
            time += tw.dt();
        }
    }
    // Gives null for a missing path, and Get passes that on. The pointer helpers and Target()
    // don't check, so their paths must exist.
    engine::GameObject* Find(const std::string& path) {
        auto* t = game->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    template <typename T>
    T* Get(const std::string& path) {
        auto* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    InputEventHandler* Input() { return Get<InputEventHandler>("Canvas/InputArea"); }
    void Down() {
        engine::PointerEventData d;
        Input()->OnPointerDown(d);
    }
    void Drag(float dx, float dy) {
        engine::PointerEventData d;
        d.delta = {dx, dy};
        Input()->OnDrag(d);
    }
    void Up() {
        engine::PointerEventData d;
        Input()->OnPointerUp(d);
    }
    engine::Transform* Target() { return Find("Tools/Target")->transform(); }
    // Drags the tool's target to (x, y) of the tools' frame over a few frames, then scrubs
    // around there.
    void ScrubAt(float x, float y, int scrubs = 6) {
        const float step = 0.01f;  // the authored units per pixel
        for (int i = 0; i < 8; ++i) {
            const Vector3 at = Target()->localPosition();
            // Each drag asks for an equal share of what is left, measured anew from the target.
            // From 0 to 0.8 the first asks for 0.8 / 0.01 / 8 = 10 pixels; with 0.7 left, the
            // second asks for 0.7 / 0.01 / 7 = 10. The last divides by 1 and asks for all that
            // remains.
            Drag((x - at.x) / step / float(8 - i), (y - at.y) / step / float(8 - i));
            Step(1.0 / 60);
        }
        // Gives the tool time to catch up with its target before the scrubbing.
        Step(0.25);
        for (int i = 0; i < scrubs; ++i) {
            // x alternates between 12 and -12 while y goes 5, 5, -5, -5, so four drags cancel out
            // and the scrub stays near the mark. Six drags end 10 pixels off in y, or 0.1 units.
            Drag(i % 2 ? -12.f : 12.f, i % 4 < 2 ? 5.f : -5.f);
            Step(0.05);
        }
    }
    // The three lipstick marks, in the tools' frame.
    void ScrubAllMarks() {
        ScrubAt(-0.59f, 0.26f);
        ScrubAt(0.56f, -0.28f);
        ScrubAt(-0.42f, -0.73f);
    }
    engine::ChangeCounter* SprayCounter() { return Get<engine::ChangeCounter>("SprayCounter"); }
    engine::ChangeCounter* BrushCounter() { return Get<engine::ChangeCounter>("BrushCounter"); }

    // Declared before the recorders, so it outlives them: members are destroyed in reverse order,
    // and the recorders were built on this world's animators.
    engine::testing::TestWorld tw;
    double time = 0;
    ShirtCleaningMinigameManager* game = nullptr;
    std::unique_ptr<engine::testing::AnimatorRecorder> man, woman;
    double finishedAt = -1, popupAt = -1;
    bool finishedOk = false;
};

TEST_F(ShirtCleaningTest, SprayingThenBrushingTheMarksWinsBeforeTheClockRunsOut) {
    auto* shirt = Get<engine::Paintable>("Man/Body/Shirt");
    ASSERT_NE(shirt, nullptr);
    // A copy, so the later comparison is with the pixels from before the spray.
    const std::vector<engine::Color32> stained = shirt->texture()->pixels();
    EXPECT_EQ(SprayCounter()->count(), 0) << "nothing sprayed yet";
    Down();
    ScrubAllMarks();
    EXPECT_NE(shirt->texture()->pixels(), stained) << "the spray left the shirt as it was";
    Up();
    Step(0.5);
    EXPECT_TRUE(Find("Tools/Holder/Brush")->activeSelf()) << "the spray phase did not end";
    EXPECT_FALSE(SprayCounter()->enabled());
    EXPECT_TRUE(BrushCounter()->enabled());
    EXPECT_GT(BrushCounter()->count(), 184);
    // The end of the spray phase must not count as the win.
    EXPECT_LT(finishedAt, 0);

    Down();
    ScrubAllMarks();
    Up();
    ASSERT_TRUE(man->WasTriggered("Win")) << "brush count " << BrushCounter()->count();
    // The brush's count keeps a floor of collar it never reaches: a descending watcher would
    // take a count of 0 for no reading and never end.
    EXPECT_GE(BrushCounter()->count(), 64);
    EXPECT_TRUE(woman->WasTriggered("Win"));
    // Just longer than the 3.5 s between the win and the finish callback. The time check below
    // includes this wait.
    Step(3.6);
    ASSERT_GE(finishedAt, 0);
    EXPECT_TRUE(finishedOk);
    EXPECT_LT(time, 25) << "the authored countdown must be beatable";
    // The clock stopped with the win and its end can't lose the level any more.
    Step(30);
    EXPECT_LT(popupAt, 0);
    EXPECT_FALSE(man->WasTriggered("Lose"));
}

TEST_F(ShirtCleaningTest, LettingTheClockRunOutLosesAndOffersTheSecondChanceLater) {
    // With the 0.1 s from SetUp this stops at about 24.9 s, just short of the loss.
    Step(24.8);
    EXPECT_FALSE(man->WasTriggered("Lose"));
    while (!man->WasTriggered("Lose") && time < 26) Step(1.0 / 60);
    EXPECT_NEAR(time, 25.0, 0.05) << "the authored countdown is 25 s";
    EXPECT_TRUE(woman->WasTriggered("Lose"));
    const double lostAt = time;
    // 3.3 s is short of the popup's 3.5 s delay, and the next 0.3 s carries the time past it.
    Step(3.3);
    EXPECT_LT(popupAt, 0);
    Step(0.3);
    ASSERT_GE(popupAt, 0);
    EXPECT_NEAR(popupAt - lostAt, 3.5, 0.1);
    // A loss opens the popup but doesn't raise Finished.
    EXPECT_LT(finishedAt, 0);
    // The tools let go of the finger.
    Down();
    Drag(50, 0);
    Step(0.5);
    EXPECT_FALSE(Get<engine::NearbyHitPainter>("Tools/Holder/Spray/Nozzle")->enabled());
}

TEST_F(ShirtCleaningTest, TheFirstEndingCalledIsTheOnlyOne) {
    const double won = time;
    game->Finish(true);
    EXPECT_TRUE(man->WasTriggered("Win"));
    EXPECT_TRUE(woman->WasTriggered("Win"));
    // Called while the win is still waiting out its delay, when the level hasn't finished yet.
    game->Finish(false);
    Step(3.4);
    EXPECT_LT(finishedAt, 0);
    Step(0.2);
    ASSERT_GE(finishedAt, 0);
    EXPECT_TRUE(finishedOk);
    EXPECT_NEAR(finishedAt - won, 3.5, 0.05);
    // Longer than the 3.5 s after which a loss would open its popup.
    Step(4);
    EXPECT_LT(popupAt, 0) << "a loss after the win opened the popup over a finished level";
    EXPECT_FALSE(man->WasTriggered("Lose"));
}

TEST_F(ShirtCleaningTest, AWinAfterTheLossIsIgnored) {
    game->Finish(false);
    EXPECT_TRUE(man->WasTriggered("Lose"));
    Step(1);
    game->Finish(true);
    // Brings the time since the loss to 4 s, past the popup's delay.
    Step(3);
    EXPECT_GE(popupAt, 0);
    EXPECT_LT(finishedAt, 0);
    // Finish triggers the animators at once, so a missing trigger shows that the win was turned
    // away.
    EXPECT_FALSE(man->WasTriggered("Win"));
}

TEST_F(ShirtCleaningTest, AHeldSprayPuffsAtOnceAndEveryHalfSecond) {
    auto* nozzle = Get<engine::ParticleSystem>("Tools/Holder/Spray/Nozzle");
    // Particles that live 30 s outlast the test, so the particle count is a running total of
    // puffs. Puffs of 50 at 0, 0.5 and 1 s give 50, 100 and 150.
    nozzle->main.startLifetime = engine::MinMaxCurve(30.f);
    Down();
    EXPECT_EQ(nozzle->particleCount(), 50);
    Step(0.45);
    EXPECT_EQ(nozzle->particleCount(), 50);
    Step(0.1);
    EXPECT_EQ(nozzle->particleCount(), 100);
    Step(0.5);
    EXPECT_EQ(nozzle->particleCount(), 150);
    Step(0.15);  // held 1.2 s
    Up();
    // Long enough for two more puffs if lifting the finger didn't stop the repeat.
    Step(1);
    EXPECT_EQ(nozzle->particleCount(), 150);

    // A hold shorter than the half second gives the first puff alone.
    nozzle->Clear();
    Down();
    Step(0.2);
    Up();
    Step(1);
    EXPECT_EQ(nozzle->particleCount(), 50);
}

TEST_F(ShirtCleaningTest, ASprayRepeatDiesWithItsTool) {
    Down();
    Step(0.2);
    // The finger is still down and a repeat is due. The 1.5 s that follow cover several repeats,
    // and the lift must cope with the missing tool too.
    engine::Destroy(Find("Tools/Holder/Spray"));
    Step(1.5);
    Up();
    Step(0.1);
    EXPECT_EQ(Find("Tools/Holder/Spray"), nullptr);
}

TEST_F(ShirtCleaningTest, TheBrushHapticSharpensWithTheLastDrag) {
    Get<ShirtCleaningScenarioController>("Scenario")
        ->ScaleObjectOnScreen(Find("Tools/Holder/Brush"));
    auto& rec = engine::Haptics::recorder();
    // Reads the latest continuous update; -1 means none was recorded since the last Clear.
    auto lastSharpness = [&] {
        float s = -1;
        for (const auto& c : rec.calls())
            if (c.op == engine::HapticCall::Op::ContinuousUpdate) s = c.sharpness;
        return s;
    };
    rec.Clear();
    Step(0.05);
    // Updates are expected as soon as the brush is shown, before any touch, at the value a
    // one-pixel drag would give.
    EXPECT_NEAR(lastSharpness(), 1.f / 40.f, 1e-6f) << "no drag since start";
    struct Case {
        float deltaX;
        float sharpness;
    };
    for (Case c : {Case{-60, 1.f}, Case{20, 0.5f}, Case{-4, 0.1f}, Case{40, 1.f}}) {
        Down();
        Drag(c.deltaX, 0);
        Step(0.05);
        EXPECT_NEAR(lastSharpness(), c.sharpness, 1e-6f) << c.deltaX;
        Up();
    }
    // A held, still finger keeps the last drag's sharpness; a lifted one updates nothing.
    Down();
    Step(0.2);
    EXPECT_NEAR(lastSharpness(), 1.f, 1e-6f);
    Up();
    rec.Clear();
    Step(0.2);
    EXPECT_FLOAT_EQ(lastSharpness(), -1.f);
}

TEST_F(ShirtCleaningTest, InvokingCasesSwitchesTheCountersOnceAndRunsOutQuietly) {
    auto* scenario = Get<ShirtCleaningScenarioController>("Scenario");
    scenario->InvokeCase();
    EXPECT_FALSE(SprayCounter()->enabled());
    EXPECT_TRUE(BrushCounter()->enabled());
    EXPECT_TRUE(Find("Tools/Holder/Brush")->activeSelf());
    // Outlasts the 0.3 s scale tween, whose completion deactivates the spray.
    Step(0.4);
    EXPECT_FALSE(Find("Tools/Holder/Spray")->activeSelf()) << "scaled off and put away";

    // Turned on by hand as a marker: a second switch would turn it off again.
    SprayCounter()->set_enabled(true);
    scenario->InvokeCase();
    EXPECT_TRUE(SprayCounter()->enabled()) << "the counters were switched a second time";
    EXPECT_EQ(scenario->scenario().index(), 2);
    // Outlasts the 0.5 s move, so the brush has settled at x = -5 and been deactivated.
    Step(0.6);
    EXPECT_FALSE(Find("Tools/Holder/Brush")->activeSelf());
    EXPECT_NEAR(Find("Tools/Holder/Brush")->transform()->position().x, -5.f, 1e-4f);

    scenario->InvokeCase();
    // The cases have run out, so a further call leaves the index at 2.
    EXPECT_EQ(scenario->scenario().index(), 2);
}

// The curve is off until ApplyRule. At the points tested the depth is half the distance from the
// middle on either side: 5 gives 2.5 and -2.5 gives 1.25.
TEST_F(ShirtCleaningTest, TheWidePresetPushesTheToolBackTowardTheEdgesOnly) {
    auto* drag = Get<BrushController>("Tools/Drag");
    EXPECT_FALSE(drag->useCurve());
    drag->ApplyRule();
    ASSERT_TRUE(drag->useCurve());
    EXPECT_FLOAT_EQ(drag->ControlLerpSensitivity, 12.f);
    EXPECT_FLOAT_EQ(drag->CurveDepth(0.f), 0.f) << "the middle must not divide by zero";
    EXPECT_FLOAT_EQ(drag->CurveDepth(5.f), 2.5f);
    EXPECT_FLOAT_EQ(drag->CurveDepth(-2.5f), 1.25f);
    // Held in the middle, the target stays at depth 0 and the tool stays put.
    Find("Tools/Holder")->transform()->set_position({0, 0, 0});
    Target()->set_position({0, 0, 0});
    Step(0.2);
    // A division by zero in the middle would show up as NaN in the tool's position.
    EXPECT_FALSE(std::isnan(Find("Tools/Holder")->transform()->position().x));
    EXPECT_NEAR(Target()->position().z, 0.f, 1e-5f);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
