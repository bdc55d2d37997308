/*
 * Drives the tween API through small worlds stepped a frame at a time, and checks the values
 * written, the frame on which things end and the callbacks that ran. Tests make tweens through the
 * static Tween functions, chain settings on the returned TweenDescr, and then step the world,
 * since a tween's time moves on as frames run. Small components that store one property stand in
 * as targets for colour, alpha and volume. Expected numbers follow from the frame length: a tween
 * of 0.5 s at 1/8 s a frame ends on its 4th update. Later groups destroy objects and cancel tweens
 * from inside callbacks, then check that nothing runs twice or stays active. The ease functions
 * are also tested on their own, without a world.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

using testing::TestWorld;

// Frames of 1/8 s keep the arithmetic exact.
constexpr double kDt = 0.125;

class TweenTest : public ::testing::Test {
protected:
    // Declared before go because members are initialised in this order, and go's initialiser
    // already calls w.Make.
    TestWorld w{kDt};
    GameObject* go = w.Make("target");
};

// Holds a plain colour behind IColorTweenable, the interface through which Tween::Color and
// Tween::Alpha reach it. An alpha tween goes through the same two methods, so it has to hand the
// other channels back as it found them.
struct Sprite : Component, IColorTweenable {
    Color color = Color::White();
    Color GetTweenColor() const override { return color; }
    void SetTweenColor(const Color& c) override { color = c; }
};
struct Group : Component, IAlphaTweenable {
    float alpha = 1.f;
    float GetTweenAlpha() const override { return alpha; }
    void SetTweenAlpha(float a) override { alpha = a; }
};
struct Source : Component, IVolumeTweenable {
    float volume = 1.f;
    float GetTweenVolume() const override { return volume; }
    void SetTweenVolume(float v) override { volume = v; }
};

// Makes a tween from inside the frame, the way game code does.
class MakesTweenOnFirstUpdate : public Script {
public:
    // Work to do on the first Update after it is set; empty means there is nothing to do.
    std::function<void()> make;
    void Update() override {
        // exchange empties make before the call, so later frames find nothing to run. The callable
        // itself lives on as a temporary until the call returns.
        if (make) std::exchange(make, nullptr)();
    }
};

// ---------------------------------------------------------------------------- timing, values

TEST_F(TweenTest, ValueIsWrittenEveryUpdateAndTheLastUpdateWritesExactlyTheEnd) {
    std::vector<float> seen;
    int completions = 0;
    // 0.5 s is 4 frames and the range is 0.6, so each frame adds 0.15: 0.25, 0.4, 0.55, 0.7.
    Tween::Value(go, 0.1f, 0.7f, 0.5f)
        .SetOnUpdate([&](float v) { seen.push_back(v); })
        .SetOnComplete([&] { ++completions; });
    EXPECT_TRUE(seen.empty());
    // Two frames more than the tween needs, so that a write or a second completion after the end
    // would show in the counts.
    w.StepFrames(6);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FLOAT_EQ(seen[0], 0.25f);
    EXPECT_FLOAT_EQ(seen[1], 0.4f);
    EXPECT_FLOAT_EQ(seen[2], 0.55f);
    // Compared bit for bit, unlike the steps before it: the last write has to be the end value
    // itself, not a sum that rounds close to it.
    EXPECT_EQ(seen[3], 0.7f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Tween::IsTweening(go));
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, EveryKindOfTargetEndsOnExactlyItsValue) {
    auto* sprite = go->AddComponent<Sprite>();
    auto* group = go->AddComponent<Group>();
    auto* source = go->AddComponent<Source>();
    // Made with a rect because the anchored position is read back below through a cast to
    // RectTransform.
    GameObject* ui = GameObject::CreateWithRect("ui");
    GameObject* child = w.Make("child", go);
    // Starting away from the origin means that start + (end - start) may round, so the exact
    // comparisons below can catch an end that is computed rather than assigned.
    go->transform()->set_position({1, 2, 3});

    Tween::Move(go, {0.3f, -7.1f, 2.2f}, 0.5f);
    // The child's tweens are on local values, so the parent moving at the same time must not
    // change their results.
    Tween::MoveLocalY(child, 0.7f, 0.25f);
    Tween::Scale(child, {2.5f, 0.1f, 1.f}, 0.375f);
    Tween::Color(go, {0.2f, 0.3f, 0.4f, 0.5f}, 0.5f);
    Tween::CanvasAlpha(go, 0.35f, 0.5f);
    Tween::Volume(go, 0.15f, 0.125f);
    Tween::AnchoredPosition(ui, {13.3f, -4.1f}, 0.5f);
    Vector3 v3;
    Tween::Value(go, Vector3(0.f), Vector3(0.1f, 0.2f, 0.3f), 0.5f).SetOnUpdate([&](Vector3 v) {
        v3 = v;
    });
    // The tweens last between 1 frame (0.125 s) and 4 frames (0.5 s); the fifth frame is spare.
    w.StepFrames(5);

    EXPECT_EQ(go->transform()->position(), Vector3(0.3f, -7.1f, 2.2f));
    EXPECT_EQ(child->transform()->localPosition().y, 0.7f);
    EXPECT_EQ(child->transform()->localScale(), Vector3(2.5f, 0.1f, 1.f));
    EXPECT_EQ(sprite->color, Color(0.2f, 0.3f, 0.4f, 0.5f));
    EXPECT_EQ(group->alpha, 0.35f);
    EXPECT_EQ(source->volume, 0.15f);
    EXPECT_EQ(static_cast<RectTransform*>(ui->transform())->anchoredPosition(),
              Vector2(13.3f, -4.1f));
    EXPECT_EQ(v3, Vector3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, AlphaKeepsTheColourChannelsAndStartsFromTheCurrentAlpha) {
    auto* sprite = go->AddComponent<Sprite>();
    sprite->color = {0.9f, 0.8f, 0.7f, 1.f};
    std::vector<float> alphas;
    // The call gives no start value: it comes from the sprite's alpha of 1, so two frames write
    // 0.5 and then 0.
    Tween::Alpha(go, 0.f, 0.25f).SetOnUpdate([&](float a) { alphas.push_back(a); });
    w.StepFrames(2);
    EXPECT_EQ(alphas, (std::vector<float>{0.5f, 0.f}));
    EXPECT_EQ(sprite->color, Color(0.9f, 0.8f, 0.7f, 0.f));
}

TEST_F(TweenTest, ZeroLengthTweensAndDelayedCallsCompleteOnTheNextUpdateNotInTheCall) {
    int value = 0, call = 0;
    // -1 lies outside the tween's range of 0 to 1, so it still means "never written" when checked
    // after the call.
    float written = -1;
    Tween::Value(go, 0.f, 1.f, 0.f).SetOnUpdate([&](float v) { written = v; }).SetOnComplete([&] {
        ++value;
    });
    Tween::DelayedCall(0.f, [&] { ++call; });
    // Callers can still chain settings after making a zero-length tween, because neither
    // completion has run inside the call itself.
    EXPECT_EQ(value + call, 0);
    EXPECT_EQ(written, -1);
    w.StepFrame();
    EXPECT_EQ(value, 1);
    EXPECT_EQ(call, 1);
    EXPECT_EQ(written, 1.f);
}

TEST_F(TweenTest, TheFrameATweenIsMadeInDoesNotCountTowardsIt) {
    // Made during Update of frame 1: 1 s later is the end of frame 9 at 1/8 s a frame.
    auto* maker = go->AddComponent<MakesTweenOnFirstUpdate>();
    long doneAt = -1;
    // Frame 1 is not counted, so frames 2 to 9 supply the 8 x 0.125 s. Counting the frame it was
    // made in would give 8 instead.
    maker->make = [&] { Tween::DelayedCall(go, 1.f, [&] { doneAt = Time::frameCount(); }); };
    w.StepFrames(12);
    EXPECT_EQ(doneAt, 9);

    // 51 frames of 1/60 s make 0.85 s, even though neither adds up exactly in floating point.
    TestWorld sixty(1.0 / 60.0);
    GameObject* counter = sixty.Make("counter");
    long countedAt = -1;
    // Made before the first frame rather than inside one, so frame 1 does count and 51 / 60 = 0.85
    // s falls on frame 51. A rounding error left in the running sum would push the end to frame
    // 52.
    Tween::Value(counter, 0.f, 100.f, 0.85f).SetIgnoreTimeScale(true).SetOnComplete([&] {
        countedAt = Time::frameCount();
    });
    sixty.StepFrames(60);
    EXPECT_EQ(countedAt, 51);
}

TEST_F(TweenTest, DelayRunsFirstThenTheStartValueIsReadAndOnStartRuns) {
    int starts = 0;
    std::vector<float> xs;
    // The delay takes frames 1 and 2. The frame that ends it reads the start and writes it
    // unchanged, x = 2; the next two write 2 + 8 / 2 = 6 and then 10, and the last frame stepped
    // is spare.
    Tween::MoveX(go, 10.f, 0.25f)
        .SetDelay(0.25f)
        .SetOnStart([&] { ++starts; })
        .SetOnUpdate([&](float x) { xs.push_back(x); });
    w.StepFrame();
    EXPECT_EQ(starts, 0);
    go->transform()->set_position({2, 0, 0});  // moved while the tween waits: it starts here
    w.StepFrame();
    EXPECT_EQ(starts, 1);
    w.StepFrames(3);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(xs, (std::vector<float>{2.f, 6.f, 10.f}));
}

TEST_F(TweenTest, TimeScaleDecidesWhetherADelayedCallRuns) {
    struct Case {
        float timeScale;
        bool ignoreTimeScale;
        // 1 s divided by the scaled frame: at scale 0.5 a frame is worth 0.0625 s, giving 16
        // frames, while ignoring the scale gives 8 whatever it is. At scale 0 no time passes, so
        // the call never comes.
        int framesFor1s;  // -1: not within 40 frames
    };
    const Case cases[] = {
        {1, false, 8}, {0, false, -1}, {0, true, 8}, {0.5f, false, 16}, {0.5f, true, 8}};
    for (const Case& c : cases) {
        // A new world for each case starts the frame count afresh, so the frame number read in the
        // callback is also the number of frames waited.
        TestWorld world(kDt);
        Time::set_timeScale(c.timeScale);
        // Starts at the value the table uses for "did not run", so that case needs no separate
        // check.
        int ranAt = -1;
        Tween::DelayedCall(1.f, [&] {
            ranAt = static_cast<int>(Time::frameCount());
        }).SetIgnoreTimeScale(c.ignoreTimeScale);
        world.StepFrames(40);
        EXPECT_EQ(ranAt, c.framesFor1s)
            << "scale " << c.timeScale << " ignore " << c.ignoreTimeScale;
    }
}

// --------------------------------------------------------------------------------- loops

TEST_F(TweenTest, LoopsRepeatPingPongAndCompleteOnRepeatWhenAsked) {
    struct Case {
        const char* name;
        // Applied to the tween after its callbacks are set and before the first frame.
        std::function<void(TweenDescr&)> setup;
        // 10 frames outlast the longest finite loop, which is two ping-pongs: 4 ways x 2 frames =
        // 8. Stopping at 6 leaves the last way undone, and 201 stops one frame into the 101st way,
        // hence the last value of 0.5.
        int frames;
        // By default the completion runs once, when the last loop ends. With completion on repeat
        // it runs at the end of every way, so two ping-pongs give 4 and 200 frames of an endless
        // repeat give 200 / 2 = 100.
        int completions;
        bool running;
        float last;  // the value at the last update
    };
    // One way takes 2 frames (0.25 s) from 0 to 1.
    const Case cases[] = {
        {"once", [](TweenDescr&) {}, 10, 1, false, 1.f},
        {"count 3", [](TweenDescr& d) { d.SetLoopCount(3); }, 10, 1, false, 1.f},
        {"count 3, complete on repeat",
         [](TweenDescr& d) { d.SetLoopCount(3).SetOnCompleteOnRepeat(true); }, 10, 3, false, 1.f},
        {"ping-pong twice", [](TweenDescr& d) { d.SetLoopPingPong(2); }, 10, 1, false, 0.f},
        {"ping-pong twice, complete on repeat",
         [](TweenDescr& d) { d.SetLoopPingPong(2).SetOnCompleteOnRepeat(true); }, 10, 4, false,
         0.f},
        {"ping-pong, 3 of 4 ways", [](TweenDescr& d) { d.SetLoopPingPong(2); }, 6, 0, true, 1.f},
        {"for ever", [](TweenDescr& d) { d.SetRepeat(-1).SetOnCompleteOnRepeat(true); }, 200, 100,
         true, 1.f},
        {"ping-pong for ever",
         [](TweenDescr& d) { d.SetLoopPingPong().SetOnCompleteOnRepeat(true); }, 201, 100, true,
         0.5f},
    };
    for (const Case& c : cases) {
        TestWorld world(kDt);
        GameObject* o = world.Make("o");
        int completions = 0;
        float last = -1;
        TweenDescr& d = Tween::Value(o, 0.f, 1.f, 0.25f)
                            .SetOnUpdate([&](float v) { last = v; })
                            .SetOnComplete([&] { ++completions; });
        c.setup(d);
        world.StepFrames(c.frames);
        EXPECT_EQ(completions, c.completions) << c.name;
        EXPECT_EQ(Tween::IsTweening(o), c.running) << c.name;
        EXPECT_EQ(last, c.last) << c.name;
    }
}

TEST_F(TweenTest, PingPongWritesBothEndsExactlyAndGoesBackOnTheSameCurve) {
    std::vector<float> seen;
    // 4 frames there and 4 back. The way back runs the same eased curve in reverse: its first
    // frame is at 3/4, giving 0.1 + 0.8 x 0.5625 = 0.55. Easing afresh from the far end would give
    // 0.9 - 0.8 x 0.0625 = 0.85.
    Tween::Value(go, 0.1f, 0.9f, 0.5f)
        .SetEase(Ease::InQuad)
        .SetLoopPingPong(1)
        .SetOnUpdate([&](float v) { seen.push_back(v); });
    w.StepFrames(10);
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen[3], 0.9f);
    EXPECT_EQ(seen[7], 0.1f);
    // The turn at index 3 is the mirror point, so 0 pairs with 6, 1 with 5 and 2 with 4.
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(seen[i], seen[6 - i]) << i;
}

// ------------------------------------------------------------------------ cancel, ids, pause

TEST_F(TweenTest, CancelStopsWhereItIsAndRunsTheCompletionOnlyWhenAsked) {
    for (bool withCompletion : {false, true}) {
        TestWorld world(kDt);
        GameObject* o = world.Make("o");
        int completions = 0;
        uint64_t id = Tween::MoveX(o, 8.f, 1.f).SetOnComplete([&] { ++completions; }).uniqueId();
        // Half of the 1 s move to x = 8, so the object stands at 4 when the tween is cancelled.
        world.StepFrames(4);
        Tween::Cancel(id, withCompletion);
        // Checked before another frame runs: the completion is called inside Cancel, not on the
        // next update.
        EXPECT_EQ(completions, withCompletion ? 1 : 0);
        world.StepFrames(10);
        EXPECT_EQ(o->transform()->position().x, 4.f) << "no jump to the end value";
        Tween::Cancel(id, true);  // a second cancel finds nothing
        Tween::Cancel(o, true);
        EXPECT_EQ(completions, withCompletion ? 1 : 0);
        EXPECT_FALSE(Tween::IsTweening(id));
        EXPECT_EQ(Tween::Descr(id), nullptr);
    }
}

TEST_F(TweenTest, CancelByObjectTakesAllItsTweensAndDelayedCallsButNoOthers) {
    GameObject* other = w.Make("other");
    int mine = 0, theirs = 0, alone = 0;
    // A delayed call's function counts as its completion, so Cancel(go, true) runs it as well as
    // the move's, which makes mine 2 at once.
    Tween::MoveY(go, 1.f, 1.f).SetOnComplete([&] { ++mine; });
    Tween::DelayedCall(go, 1.f, [&] { ++mine; });
    Tween::DelayedCall(other, 0.5f, [&] { ++theirs; });
    Tween::DelayedCall(0.5f, [&] { ++alone; });
    EXPECT_TRUE(Tween::IsTweening(go));
    Tween::Cancel(go, true);
    EXPECT_EQ(mine, 2);
    EXPECT_FALSE(Tween::IsTweening(go));
    EXPECT_TRUE(Tween::IsTweening(other));
    // 10 frames pass both the 0.5 s of the surviving calls and the 1 s the cancelled ones would
    // have taken, so a late second run would show in mine.
    w.StepFrames(10);
    EXPECT_EQ(mine, 2);
    EXPECT_EQ(theirs, 1);
    EXPECT_EQ(alone, 1);
}

TEST_F(TweenTest, AStaleIdNeverReachesTheNewerTweenInTheSameSlot) {
    uint64_t old = Tween::DelayedCall(go, 0.f, [] {}).uniqueId();
    // Runs the zero-length call and frees its slot, which the next tween then takes.
    w.StepFrame();
    int completions = 0;
    TweenDescr& fresh = Tween::Value(go, 0.f, 1.f, 1.f).SetOnComplete([&] { ++completions; });
    // The low 32 bits of an id name the slot. The ids as a whole still differ, and that difference
    // is what lets a stale id be told from the slot's new tenant.
    ASSERT_EQ(fresh.uniqueId() & 0xffffffffu, old & 0xffffffffu) << "the slot is reused";
    ASSERT_NE(fresh.uniqueId(), old);

    EXPECT_FALSE(Tween::IsTweening(old));
    EXPECT_EQ(Tween::Descr(old), nullptr);
    Tween::Cancel(old, true);
    Tween::Cancel(go, old, true);
    Tween::Pause(old);
    EXPECT_EQ(Tween::Descr(fresh.uniqueId()), &fresh);
    EXPECT_FALSE(fresh.IsPaused());
    // One completion after the full 8 frames rules out both mistakes: a cancel that got through
    // would have completed it early, and a pause that got through would have kept it from
    // finishing.
    w.StepFrames(8);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CancelByObjectAndIdTakesOnlyThatObjectsOrAStandAloneTween) {
    GameObject* other = w.Make("other");
    uint64_t bound = Tween::DelayedCall(go, 1.f, [] {}).uniqueId();
    uint64_t alone = Tween::DelayedCall(1.f, [] {}).uniqueId();
    // The object acts as a check on the id: a tween bound to go is left alone when other is
    // passed. A tween bound to no object has no owner to disagree with, so any object will do for
    // it, as the cancel of alone shows.
    Tween::Cancel(other, bound);
    EXPECT_TRUE(Tween::IsTweening(bound));
    Tween::Cancel(go, bound);
    Tween::Cancel(go, alone);
    EXPECT_FALSE(Tween::IsTweening(bound));
    EXPECT_FALSE(Tween::IsTweening(alone));
}

TEST_F(TweenTest, PauseKeepsTheDirectionForResume) {
    std::vector<float> seen;
    TweenDescr& d = Tween::Value(go, 0.f, 1.f, 0.5f).SetLoopPingPong(-1).SetOnUpdate([&](float v) {
        seen.push_back(v);
    });
    // 4 frames go up to 1, and the fifth comes back by 0.25.
    w.StepFrames(5);  // on the way back, at 0.75
    ASSERT_EQ(d.direction(), -1.f);
    Tween::Pause(d.uniqueId());
    EXPECT_TRUE(d.IsPaused());
    // Zero is how a paused tween reports its direction. The sign must be kept elsewhere: resuming
    // with +1 would go from 0.75 back up to 1 rather than down to 0.5.
    EXPECT_EQ(d.direction(), 0.f);
    w.StepFrames(4);
    EXPECT_EQ(seen.size(), 5u) << "a paused tween writes nothing";
    Tween::Resume(d.uniqueId());
    EXPECT_EQ(d.direction(), -1.f);
    w.StepFrame();
    EXPECT_FLOAT_EQ(seen.back(), 0.5f);

    // The same through the calls for all tweens: three held frames, then one more step down from
    // 0.5 to 0.25.
    Tween::PauseAll();
    w.StepFrames(3);
    Tween::ResumeAll();
    w.StepFrame();
    EXPECT_FLOAT_EQ(seen.back(), 0.25f);
}

TEST_F(TweenTest, PausingDuringTheDelayHoldsTheDelay) {
    int ran = 0;
    // 0.25 s of delay and 0.25 s of its own make 4 running frames. One passes before the pause,
    // leaving 0.125 s of delay that the 20 paused frames must not use up.
    TweenDescr& d = Tween::DelayedCall(go, 0.25f, [&] { ++ran; }).SetDelay(0.25f);
    w.StepFrame();
    d.Pause();
    w.StepFrames(20);
    EXPECT_EQ(d.delay(), 0.125f);
    d.Resume();
    w.StepFrames(2);  // the rest of the delay, then the first of two frames of the call's time
    EXPECT_EQ(ran, 0);
    w.StepFrame();
    EXPECT_EQ(ran, 1);
}

TEST_F(TweenTest, SetTimeKeepsTheFractionDone) {
    float last = 0;
    bool done = false;
    TweenDescr& d =
        Tween::Value(go, 0.f, 1.f, 1.f).SetOnUpdate([&](float v) { last = v; }).SetOnComplete([&] {
            done = true;
        });
    w.StepFrames(4);
    // Half of 1 s is done, so the time passed is rescaled to half of 2 s, which is 1 s. Four more
    // frames reach 1.5 / 2 = 0.75; keeping the old 0.5 s passed would give 1 / 2 = 0.5.
    d.SetTime(2.f);
    EXPECT_EQ(d.time(), 2.f);
    EXPECT_EQ(d.passed(), 1.f);
    w.StepFrames(4);  // another 0.5 s of 2 s
    EXPECT_FLOAT_EQ(last, 0.75f);
    EXPECT_FALSE(done);
    w.StepFrames(4);
    EXPECT_TRUE(done);
}

// ----------------------------------------------------------------------- callbacks, lifetime

TEST_F(TweenTest, CallbacksMayStartAndCancelTweensIncludingThemselves) {
    GameObject* other = w.Make("other");
    int laterCompletions = 0, chained = 0, selfUpdates = 0;
    uint64_t later = 0;
    // First in the update order: ends now, cancels one still to come and starts a batch that
    // makes the slot storage grow.
    Tween::DelayedCall(go, 0.f, [&] {
        Tween::Cancel(later, true);
        // Making this many tweens may move the slot storage while this very callback is running
        // from a tween in it, so the system must not hold on to references into that storage
        // across a callback.
        for (int i = 0; i < 300; ++i) Tween::Value(other, 0.f, 1.f, 0.125f);
        Tween::DelayedCall(0.f, [&] { ++chained; });
    });
    // later is assigned after the lambda above captured it by reference. That works because the
    // callback first runs in StepFrame, when the id is already there.
    later = Tween::DelayedCall(go, 0.f, [&] { ++laterCompletions; }).uniqueId();
    uint64_t self = 0;
    // Cancelling itself with completion runs the completion inside the update callback, and that
    // in turn cancels everything. So the 300 new tweens and the chained call go without having
    // run.
    self = Tween::Value(go, 0.f, 1.f, 1.f)
               .SetOnUpdate([&](float) {
                   ++selfUpdates;
                   Tween::Cancel(self, true);
               })
               .SetOnComplete([&] { Tween::CancelAll(); })
               .uniqueId();
    w.StepFrame();
    EXPECT_EQ(laterCompletions, 1) << "cancelled with its completion before it ran";
    EXPECT_EQ(selfUpdates, 1);
    EXPECT_EQ(chained, 0) << "a tween made in a callback waits for the next update";
    EXPECT_EQ(Tween::ActiveCount(), 0) << "the last completion cancelled everything";

    // Ends at exactly 1: the chained call dropped by CancelAll must not come back along with this
    // new one.
    Tween::DelayedCall(0.f, [&] { ++chained; });
    w.StepFrame();
    EXPECT_EQ(chained, 1);
}

TEST_F(TweenTest, ATweenOnADestroyedObjectIsDroppedSilently) {
    GameObject* doomed = w.Make("doomed");
    // A Ref reads as null once its object is destroyed, which a raw pointer could not tell the
    // stand-alone callback.
    Ref<GameObject> handle(doomed);
    int bound = 0, standAlone = 0;
    bool handleWasNull = false;
    Tween::MoveZ(doomed, 5.f, 1.f).SetOnComplete([&] { ++bound; });
    Tween::DelayedCall(doomed, 0.5f, [&] { ++bound; });
    Tween::DelayedCall(0.5f, [&, handle] {
        ++standAlone;
        handleWasNull = !handle;
    });
    w.StepFrame();
    // Destroy takes effect at the end of the frame, so the bound tweens are looked for after the
    // next step.
    Destroy(doomed);
    w.StepFrame();
    EXPECT_EQ(Tween::ActiveCount(), 1) << "only the stand-alone call is left";
    w.StepFrames(10);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(standAlone, 1);
    EXPECT_TRUE(handleWasNull);
    EXPECT_TRUE(w.log().Lines().empty());
}

TEST_F(TweenTest, ATweenWhoseComponentGoesIsDroppedToo) {
    auto* sprite = go->AddComponent<Sprite>();
    int completions = 0;
    Tween::Color(go, Color::Red(), 0.5f).SetOnComplete([&] { ++completions; });
    w.StepFrame();
    // The object lives on and just the component goes, so the tween must watch the component it
    // writes to as well as its owner. The 8 frames after this are twice the tween's length.
    DestroyImmediate(sprite);
    w.StepFrames(8);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, AMissingTargetLogsAnErrorAndStillCompletes) {
    struct Case {
        const char* name;
        std::function<TweenDescr&()> make;
    };
    const Case cases[] = {
        {"colour", [&]() -> TweenDescr& { return Tween::Color(go, Color::Red(), 0.25f); }},
        {"alpha", [&]() -> TweenDescr& { return Tween::Alpha(go, 0.f, 0.25f); }},
        {"canvas alpha", [&]() -> TweenDescr& { return Tween::CanvasAlpha(go, 0.f, 0.25f); }},
        {"volume", [&]() -> TweenDescr& { return Tween::Volume(go, 0.f, 0.25f); }},
        {"anchored position",
         [&]() -> TweenDescr& {
             return Tween::AnchoredPosition(go, {1, 1}, 0.25f);
         }},
        {"no object",
         []() -> TweenDescr& {
             return Tween::Move(nullptr, {1, 1, 1}, 0.25f);
         }},
    };
    for (const Case& c : cases) {
        // The log is shared by the cases, so it is emptied to let the count of one line below
        // speak for this case alone.
        w.log().Clear();
        int completions = 0;
        testing::ExpectError expected("Tween::");
        c.make().SetOnComplete([&] { ++completions; });
        // The error is logged while the tween is being made, before any frame. The tween then runs
        // its 2 frames without a target, so code waiting for its completion is not left hanging.
        EXPECT_EQ(w.log().Lines().size(), 1u) << c.name;
        EXPECT_EQ(w.log().Lines().at(0).level, LogLevel::Error) << c.name;
        w.StepFrames(2);
        EXPECT_EQ(completions, 1) << c.name;
    }
    EXPECT_EQ(go->transform()->position(), Vec3::zero);
}

TEST_F(TweenTest, AnExceptionInACallbackEndsThatTweenOnly) {
    int others = 0;
    testing::ExpectError expected("Exception in a tween callback: boom");
    // Throws on its first update. The tween is dropped there, well short of its 1 s, while the
    // other call still runs on frame 2.
    Tween::Value(go, 0.f, 1.f, 1.f).SetOnUpdate([](float) { throw std::runtime_error("boom"); });
    Tween::DelayedCall(0.25f, [&] { ++others; });
    w.StepFrames(3);
    EXPECT_EQ(others, 1);
    EXPECT_TRUE(w.log().Contains("boom"));
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

// ------------------------------------------------------------------ one object's tweens

// Tweens of two objects made interleaved into reused slots: what is done to one object's
// tweens reaches all of them, in the order they were made, and none of the other's.
TEST_F(TweenTest, AnObjectsTweensAreCancelledInTheOrderTheyWereMadeWithOrWithoutCompletion) {
    for (bool withCompletion : {false, true}) {
        SCOPED_TRACE(withCompletion ? "with completion" : "without completion");
        TestWorld world(kDt);
        GameObject* a = world.Make("a");
        GameObject* b = world.Make("b");
        // Free slots in a scrambled order, so that slot order is not the order of making.
        std::vector<uint64_t> fillers;
        for (int i = 0; i < 8; ++i) fillers.push_back(Tween::DelayedCall(5.f, [] {}).uniqueId());
        // Five slots come free and fillers 2, 4 and 7 stay. The 8 tweens made below take the freed
        // slots and then new ones.
        for (int i : {5, 1, 6, 3, 0}) Tween::Cancel(fillers[size_t(i)]);
        world.StepFrame();  // frees their slots
        std::vector<std::string> done;
        for (int i = 0; i < 4; ++i) {
            // a owns the tweens of i = 0 and 2, b those of 1 and 3, so the two objects' tweens
            // alternate in the order of making.
            GameObject* owner = i % 2 ? b : a;
            // One axis per tween: two tweens of one coordinate would read each other's writes.
            (i < 2 ? Tween::MoveX(owner, 8.f, 1.f) : Tween::MoveY(owner, 8.f, 1.f))
                .SetOnComplete([&done, i] { done.push_back("move" + std::to_string(i)); });
            Tween::DelayedCall(owner, 2.f,
                               [&done, i] { done.push_back("call" + std::to_string(i)); });
        }
        // Half of the 1 s moves: 8 x 0.5 = 4 on both axes. The next two frames take b alone to 8 x
        // 0.75 = 6.
        world.StepFrames(4);
        Tween::Pause(a);
        world.StepFrames(2);
        EXPECT_EQ(a->transform()->position(), Vector3(4, 4, 0)) << "paused, the rest running";
        EXPECT_EQ(b->transform()->position(), Vector3(6, 6, 0));
        Tween::Resume(a);
        Tween::Cancel(a, withCompletion);
        EXPECT_FALSE(Tween::IsTweening(a));
        EXPECT_TRUE(Tween::IsTweening(b));
        if (withCompletion)
            EXPECT_EQ(done, (std::vector<std::string>{"move0", "call0", "move2", "call2"}));
        else
            EXPECT_TRUE(done.empty());
        done.clear();
        // b's moves end at 1 s and its calls at 2 s, so both moves come before both calls although
        // they were made alternately.
        world.StepFrames(20);
        EXPECT_EQ(a->transform()->position(), Vector3(4, 4, 0)) << "no jump to the end value";
        EXPECT_EQ(b->transform()->position(), Vector3(8, 8, 0));
        EXPECT_EQ(done, (std::vector<std::string>{"move1", "move3", "call1", "call3"}));
        // 27 frames have run by now, about 3.4 s, so the 5 s fillers are still waiting.
        EXPECT_EQ(Tween::ActiveCount(), 3) << "only the fillers left";
    }
}

// Game code destroys objects from inside tween callbacks, its own tween's object included.
TEST_F(TweenTest, DestroyingObjectsInsideTweenCallbacksDropsTheirTweensAtOnce) {
    GameObject* parent = w.Make("parent");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 4; ++i) kids.push_back(w.Make("kid", parent));
    GameObject* later = w.Make("later");
    int kidUpdates = 0, laterUpdates = 0, selfUpdates = 0, completions = 0;
    // First in the first update: takes a later object and its own down at once, and the
    // parent (with its children) at the frame's end.
    Tween::DelayedCall(go, 0.125f, [&] {
        DestroyImmediate(later);
        // This frees the object whose tween is running. The callback must outlive it, because the
        // lines below still use its captures.
        DestroyImmediate(go);
        Destroy(parent);
        ++completions;
    });
    // Each child is updated once in this frame, before its parent goes at the end, hence 4 updates
    // and no completions.
    for (auto* k : kids)
        Tween::Value(k, 0.f, 1.f, 1.f).SetOnUpdate([&](float) { ++kidUpdates; }).SetOnComplete([&] {
            ++completions;
        });
    Tween::Value(later, 0.f, 1.f, 1.f).SetOnUpdate([&](float) { ++laterUpdates; });
    GameObject* self = w.Make("self");
    Tween::Value(self, 0.f, 1.f, 1.f).SetOnUpdate([&](float) {
        ++selfUpdates;
        // Drops the second tween on self before its turn, so selfUpdates stays at 1.
        DestroyImmediate(self);
    });
    Tween::Value(self, 0.f, 1.f, 1.f).SetOnUpdate([&](float) { ++selfUpdates; });
    w.StepFrame();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(selfUpdates, 1) << "its sibling tween went with the object";
    EXPECT_EQ(laterUpdates, 0) << "destroyed before its turn in the same update";
    EXPECT_EQ(kidUpdates, 4) << "the parent goes at the frame's end";
    EXPECT_EQ(Tween::ActiveCount(), 0);
    w.StepFrames(10);
    EXPECT_EQ(kidUpdates, 4);
    EXPECT_EQ(completions, 1);

    // The slots are free and the books clean: new tweens on new objects run normally.
    GameObject* fresh = w.Make("fresh");
    Tween::MoveY(fresh, 1.f, 0.25f);
    Tween::MoveZ(fresh, 1.f, 0.25f);
    w.StepFrames(3);
    EXPECT_EQ(fresh->transform()->position(), Vector3(0, 1, 1));
    EXPECT_TRUE(w.log().Lines().empty());
}

// An object's tween that cancels its own object from a callback, with completion: each of the
// object's tweens completes exactly once, the running one included.
TEST_F(TweenTest, CancellingItsOwnObjectFromACallbackCompletesEachTweenOnce) {
    std::vector<int> done;
    // The first update cancels the whole object. The completions then run in the order of making,
    // 0, 1, 2, with this tween's own among them although it is in the middle of its update.
    Tween::Value(go, 0.f, 1.f, 1.f)
        .SetOnUpdate([&](float) { Tween::Cancel(go, true); })
        .SetOnComplete([&] { done.push_back(0); });
    Tween::DelayedCall(go, 1.f, [&] { done.push_back(1); });
    Tween::MoveX(go, 1.f, 1.f).SetOnComplete([&] {
        done.push_back(2);
        Tween::Cancel(go, true);  // re-entered: finds nothing left
    });
    // Longer than the 1 s the tweens would have lasted, so a second completion would add to the
    // list.
    w.StepFrames(12);
    EXPECT_EQ(done, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(Tween::IsTweening(go));
    // The move was cancelled before its first update and never wrote a position.
    EXPECT_EQ(go->transform()->position().x, 0.f);
}

// Runs code when the callback holding it is let go, as a capture's destructor may.
struct OnRelease {
    std::function<void()> fn;
    ~OnRelease() {
        if (fn) fn();
    }
};

TEST_F(TweenTest, ACaptureLetGoAsItsObjectDiesMayMakeAndCancelThatObjectsTweens) {
    GameObject* doomed = w.Make("doomed");
    int completions = 0, made = 0;
    bool tweeningAfterCancel = false;
    uint64_t sibling = 0;
    auto release = std::make_shared<OnRelease>();
    // The first call holds a share of release, so dropping that call can run ~OnRelease, and with
    // it fn, in the middle of the destroy.
    Tween::DelayedCall(doomed, 1.f, [release] {});
    sibling = Tween::DelayedCall(doomed, 1.f, [&] { ++completions; }).uniqueId();
    release->fn = [&] {
        Tween::DelayedCall(doomed, 0.f, [&] { ++made; });
        Tween::Cancel(sibling, true);
        tweeningAfterCancel = Tween::IsTweening(doomed);
    };
    // Leaves the tween's capture as the last owner. Without this the destructor would wait for the
    // end of the test and the destroy would trigger nothing.
    release.reset();
    DestroyImmediate(doomed);
    EXPECT_EQ(completions, 1) << "cancelled with its completion from inside the destroy";
    EXPECT_TRUE(tweeningAfterCancel) << "the tween made then is still on the books";
    w.StepFrames(2);
    EXPECT_EQ(made, 0) << "a tween of a destroyed object never runs";
    EXPECT_EQ(Tween::ActiveCount(), 0);
    EXPECT_TRUE(w.log().Lines().empty());
}

// ---------------------------------------------------------------------------------- rotation

TEST_F(TweenTest, RotateTurnsEachAngleTheShortWay) {
    go->transform()->set_eulerAngles({0, 350, 0});
    std::vector<float> ys;
    // The callback sees angles that are not wrapped: 350 goes on to 370. The transform reads the
    // same end back as 10.
    Tween::Rotate(go, {0, 10, 0}, 0.25f).SetOnUpdate([&](Vector3 e) { ys.push_back(e.y); });
    w.StepFrames(2);
    EXPECT_NEAR(ys.at(0), 360.f, 1e-3f);  // half of 350 to 370: through 0, not back round
    EXPECT_NEAR(go->transform()->eulerAngles().y, 10.f, 1e-3f);
}

TEST_F(TweenTest, RotateAroundTurnsWholeTurnsAboutTheAxis) {
    // A tilted start makes the order of multiplication matter: the turn is applied on the left of
    // the start rotation, about the given axis and not the tilted one.
    go->transform()->set_rotation(Quat::Euler(30, 0, 0));
    const Quaternion start = go->transform()->rotation();
    // Start and end are the same rotation here, so blending between the two would not move at all.
    // The angle itself has to be tweened, passing 180 after 2 of the 4 frames.
    Tween::RotateAround(go, Vec3::up, 360.f, 0.5f);
    w.StepFrames(2);
    const Quaternion half = Quat::AngleAxis(180.f, Vec3::up) * start;
    EXPECT_NEAR(Quat::Angle(go->transform()->rotation(), half), 0.f, 0.05f);
    w.StepFrames(2);
    EXPECT_NEAR(Quat::Angle(go->transform()->rotation(), start), 0.f, 0.05f);
}

// ------------------------------------------------------------------------------------- eases

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneExceptTheOscillations) {
    for (int i = 0; i < kEaseCount; ++i) {
        // Needs the enumerators to run from 0 to kEaseCount - 1 without gaps.
        const Ease e = static_cast<Ease>(i);
        // Punch and Shake swing about the start value and come back to it, so they end at 0.
        const float end = e == Ease::Punch || e == Ease::Shake ? 0.f : 1.f;
        EXPECT_EQ(EvaluateEase(e, 0.f), 0.f) << EaseName(e);
        EXPECT_EQ(EvaluateEase(e, 1.f), end) << EaseName(e);
    }
}

TEST(Ease, SpotValues) {
    struct Case {
        Ease ease;
        // Worked from the formulas: InOutQuad at 0.25 is 2 x 0.0625 = 0.125, InExpo at 0.5 is 2^-5
        // = 0.03125, and OutBounce at 1 / 2.75 is its first touch of 1.
        float t, value;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InOutCirc, 0.5f, 0.5f},
        {Ease::OutBounce, 1 / 2.75f, 1.f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.value, 1e-5f) << EaseName(c.ease);
}

TEST(Ease, OvershootsAndOscillationsGoWhereTheyShould) {
    float backMin = 0, outBackMax = 0, elasticMax = 0, shakeMin = 0, shakeMax = 0, punchMax = 0;
    // Leaves out t = 0 and t = 1, whose values are fixed; the swings lie between them.
    for (int i = 1; i < 100; ++i) {
        const float t = i / 100.f;
        backMin = std::min(backMin, EvaluateEase(Ease::InBack, t));
        outBackMax = std::max(outBackMax, EvaluateEase(Ease::OutBack, t));
        elasticMax = std::max(elasticMax, EvaluateEase(Ease::OutElastic, t));
        shakeMin = std::min(shakeMin, EvaluateEase(Ease::Shake, t));
        shakeMax = std::max(shakeMax, EvaluateEase(Ease::Shake, t));
        punchMax = std::max(punchMax, EvaluateEase(Ease::Punch, t));
    }
    EXPECT_LT(backMin, -0.05f);
    EXPECT_GT(outBackMax, 1.05f);
    EXPECT_GT(elasticMax, 1.1f);
    EXPECT_LT(shakeMin, -0.5f);
    EXPECT_GT(shakeMax, 0.5f);
    EXPECT_GT(punchMax, 0.9f);
    EXPECT_LE(punchMax, 1.f);
    // The swings die down towards the end.
    EXPECT_LT(std::abs(EvaluateEase(Ease::Shake, 0.92f)),
              std::abs(EvaluateEase(Ease::Shake, 0.08f)));
}

TEST(Ease, ContentNamesTheEasesByTheirEnumeratorNames) {
    const EnumTable& names = EnumNames<Ease>::Get();
    ASSERT_EQ(names.entries.size(), static_cast<size_t>(kEaseCount));
    // An unknown name gives a null pointer, so this must stop the test before the lines below
    // dereference the result.
    ASSERT_NE(names.ValueOf("OutQuad"), nullptr);
    EXPECT_EQ(static_cast<Ease>(*names.ValueOf("OutQuad")), Ease::OutQuad);
    EXPECT_EQ(*names.NameOf(static_cast<int>(Ease::InOutElastic)), "InOutElastic");
    EXPECT_EQ(*names.NameOf(static_cast<int>(Ease::Shake)), "Shake");
}

TEST_F(TweenTest, AShakeEndsOnItsStartValue) {
    go->transform()->set_localPosition({1, 2, 3});
    float maxX = 1;
    // Shake scales the step of 1 along x, so passing 1.3 means a swing of more than 0.3 of the
    // distance. At the end the ease is 0, which leaves exactly the start.
    Tween::MoveLocal(go, {2, 2, 3}, 1.f).SetEase(Ease::Shake).SetOnUpdate([&](Vector3 p) {
        maxX = std::max(maxX, p.x);
    });
    w.StepFrames(10);
    EXPECT_GT(maxX, 1.3f);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 2, 3));
}

TEST_F(TweenTest, AShortShakeMovesAtEveryFrameRate) {
    for (const int fps : {30, 50, 60, 120}) {
        SCOPED_TRACE(fps);
        go->transform()->set_localPosition({0, 0, 0});
        float moved = 0;
        Tween::MoveLocal(go, {0.03f, 0.03f, 0}, 0.1f).SetEase(Ease::Shake);
        // fps / 5 frames are 0.2 s, twice the shake: 6 frames at 30 a second, 24 at 120. At 30 the
        // shake itself gets about 3 samples, and they must not all land where the swing crosses
        // zero.
        for (int i = 0; i < fps / 5; ++i) {
            // Ticks the world directly because StepFrames would use the fixture's own frame
            // length.
            w.world().Tick(1.0 / fps);
            moved = std::max(moved, glm::length(go->transform()->localPosition()));
        }
        EXPECT_GT(moved, 0.01f);
        EXPECT_EQ(go->transform()->localPosition(), Vector3(0, 0, 0));
    }
}

TEST_F(TweenTest, AnAuthoredCurveEasesTheTween) {
    // Up to 2 at the middle and back to 1.
    AnimationCurve curve{Keyframe(0, 0), Keyframe(0.5f, 2), Keyframe(1, 1)};
    std::vector<float> seen;
    Tween::Value(go, 0.f, 10.f, 1.f).SetEase(curve).SetOnUpdate([&](float v) {
        seen.push_back(v);
    });
    w.StepFrames(8);
    ASSERT_EQ(seen.size(), 8u);
    // Frame 4 is the middle, where the curve gives 2: 0 + 10 x 2 = 20. Curve values above 1 go
    // past the end value and are not clamped.
    EXPECT_FLOAT_EQ(seen[3], 20.f);
    EXPECT_FLOAT_EQ(seen[7], 10.f);
}

}  // namespace
}  // namespace engine
