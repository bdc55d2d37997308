/*
 * Runs routines in a test world stepped frame by frame, and checks when they resume, when they end
 * and when their frames are freed. The small coroutines write lines stamped with the frame number
 * into a list owned by the test, so one comparison covers both order and timing. Many also take a
 * shared token, whose use count shows whether a coroutine frame still exists. Tests start routines
 * through a host component, step the world, then compare the log, the handle and the token. What a
 * routine does before its first wait happens inside StartCoroutine and is stamped with frame 0 if
 * no step was taken yet.
 */
#include "engine/routine/routine.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;
// A token copied into a routine's frame: its use count tells whether that frame still exists.
using Token = std::shared_ptr<int>;

// Adds nothing to Script; the tests only need a component that can own routines.
class Host : public Script {};

std::string At(const std::string& what) {
    return fmt::format("{}@{}", what, Time::frameCount());
}

// The wait is built by the caller and moved into this coroutine's frame, so one body serves every
// kind of wait. If the wait is already satisfied, the line is logged during the start, as
// "resumed@0".
Routine WaitThenNote(RoutineWait wait, Lines* log) {
    co_await std::move(wait);
    log->push_back(At("resumed"));
}

// Has no end of its own, so it runs until something destroys its frame. The token has no name
// because the body never reads it; the copy held as a parameter is what raises the use count.
Routine CountFrames(int* ticks, Token) {
    for (;;) {
        co_await NextFrame();
        ++*ticks;
    }
}

// ------------------------------------------------------------------------------------ Waits

TEST(RoutineWaits, EachWaitEndsInTheExpectedFrameAtItsTimeScale) {
    struct Case {
        const char* name;
        std::function<RoutineWait()> wait;
        float timeScale;
        long frame;  // frame of the resumption; 0 = no wait at all, -1 = not within 100 frames
        // A quarter second is exact in binary, so four frames add up to exactly 1 second and the
        // expected frame does not hang on rounding.
        double dt = 0.25;
    };
    auto yes = [] { return true; };
    auto no = [] { return false; };
    // Expected frames follow from dt times the scale. At half speed a frame adds 0.25 * 0.5 =
    // 0.125 game seconds, so a wait of 1 second takes 8 frames. The 0.1f case is also tight: as a
    // double it lies slightly above 0.1, while six frames of 1/60 s give about 0.1, yet frame 6 is
    // expected.
    const Case cases[] = {
        {"NextFrame", [] { return NextFrame(); }, 1, 1},
        {"NextFrame, paused", [] { return NextFrame(); }, 0, 1},
        {"WaitFrames(3)", [] { return WaitFrames(3); }, 1, 3},
        {"WaitFrames(3), paused", [] { return WaitFrames(3); }, 0, 3},
        {"WaitFrames(0)", [] { return WaitFrames(0); }, 1, 0},
        {"WaitFrames(-2)", [] { return WaitFrames(-2); }, 1, 0},
        {"WaitForSeconds(1)", [] { return WaitForSeconds(1); }, 1, 4},
        {"WaitForSeconds(1), half speed", [] { return WaitForSeconds(1); }, 0.5f, 8},
        {"WaitForSeconds(1), paused", [] { return WaitForSeconds(1); }, 0, -1},
        {"WaitForSeconds(0)", [] { return WaitForSeconds(0); }, 1, 0},
        // Frames of 1/60 s add up to a hair under 1.5 s; that must not cost a frame.
        {"WaitForSeconds(1.5) at 60 fps", [] { return WaitForSeconds(1.5f); }, 1, 90, 1.0 / 60},
        {"WaitForSecondsRealtime(0.1) at 60 fps", [] { return WaitForSecondsRealtime(0.1f); }, 0, 6,
         1.0 / 60},
        {"WaitForSecondsRealtime(1)", [] { return WaitForSecondsRealtime(1); }, 1, 4},
        {"WaitForSecondsRealtime(1), paused", [] { return WaitForSecondsRealtime(1); }, 0, 4},
        {"WaitForFixedUpdate", [] { return WaitForFixedUpdate(); }, 1, 1},
        {"WaitForFixedUpdate, paused", [] { return WaitForFixedUpdate(); }, 0, -1},
        {"WaitForEndOfFrame", [] { return WaitForEndOfFrame(); }, 0, 1},
        {"WaitUntil(already true)", [&] { return WaitUntil(yes); }, 1, 0},
        {"WaitUntil(never)", [&] { return WaitUntil(no); }, 1, -1},
        {"WaitWhile(already false)", [&] { return WaitWhile(no); }, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestWorld w(c.dt);
        // Set before the routine starts and before any step, so the whole wait runs at this scale.
        Time::set_timeScale(c.timeScale);
        Lines log;
        w.MakeWith<Host>("host")->StartCoroutine(WaitThenNote(c.wait(), &log));
        w.StepFrames(100);
        // Without a resumption the log stays empty. Otherwise it must hold exactly one line, and a
        // case with frame 0 expects "resumed@0" because the body ran through within
        // StartCoroutine.
        if (c.frame < 0)
            EXPECT_TRUE(log.empty());
        else
            EXPECT_EQ(log, Lines{fmt::format("resumed@{}", c.frame)});
    }
}

// Records the frame's callbacks around the routine's resumptions.
class PhaseRecorder : public Script {
public:
    // Public so that the routine can write to the same list as the callbacks; the interleaving of
    // the two is what the test compares.
    Lines log;
    void FixedUpdate() override { log.push_back(At("FixedUpdate")); }
    void Update() override { log.push_back(At("Update")); }
    void LateUpdate() override { log.push_back(At("LateUpdate")); }
};

// Each wait is begun from the place in the frame where the previous one resumed, so the log also
// shows how the kinds of wait follow one another.
Routine ThroughThePhases(Lines* log) {
    co_await WaitForFixedUpdate();
    log->push_back(At("after physics"));
    co_await NextFrame();
    log->push_back(At("after update"));
    co_await WaitForEndOfFrame();
    log->push_back(At("end of frame"));
}

TEST(RoutineWaits, ResumeAtTheirPlaceInTheFrame) {
    testing::TestWorld w(0.02);  // one physics step per frame
    auto* rec = w.MakeWith<PhaseRecorder>("rec");
    rec->StartCoroutine(ThroughThePhases(&rec->log));
    w.StepFrames(2);
    // The NextFrame wait begins during the physics step of frame 1, before that frame's Update,
    // and still resumes only after the Update of frame 2. The end-of-frame wait then begins in
    // frame 2 and finishes in that same frame, after LateUpdate.
    EXPECT_EQ(rec->log, (Lines{"FixedUpdate@1", "after physics@1", "Update@1", "LateUpdate@1",
                               "FixedUpdate@2", "Update@2", "after update@2", "LateUpdate@2",
                               "end of frame@2"}));
}

// The flag is a shared pointer taken by value, so the test can change it while the frame keeps it
// alive. Both waits use the same predicate, first for true and then for false.
Routine FollowFlag(std::shared_ptr<bool> flag, Lines* log) {
    auto isSet = [flag] { return *flag; };  // named: see the note on GCC 12 in routine.h
    co_await WaitUntil(isSet);
    log->push_back(At("flag set"));
    co_await WaitWhile(isSet);
    log->push_back(At("flag cleared"));
}

TEST(RoutineWaits, PredicatesAreCheckedEveryFrame) {
    testing::TestWorld w;
    auto flag = std::make_shared<bool>(false);
    Lines log;
    w.MakeWith<Host>("host")->StartCoroutine(FollowFlag(flag, &log));
    w.StepFrames(3);
    EXPECT_TRUE(log.empty());
    *flag = true;
    w.StepFrames(3);
    *flag = false;
    w.StepFrame();
    // The flag is set after frame 3 and seen in frame 4. WaitWhile is tested at once there, finds
    // it still set and waits through frames 5 and 6; the flag is cleared after frame 6 and seen in
    // frame 7.
    EXPECT_EQ(log, (Lines{"flag set@4", "flag cleared@7"}));
}

// ---------------------------------------------------------------------------------- Nesting

Routine Inner(Lines* log, Token, bool fail) {
    log->push_back(At("inner begins"));
    co_await WaitFrames(2);
    // Thrown after a wait, when the call that created this coroutine has long returned. The
    // exception reaches the outer routine through the promise, not by unwinding the stack.
    if (fail) throw std::runtime_error("inner failed");
    log->push_back(At("inner ends"));
}

Routine Outer(Lines* log, Token token, bool fail) {
    log->push_back(At("outer begins"));
    try {
        // Passing the token on gives the inner frame its own copy. The Routine returned here is a
        // temporary living in the outer frame, so destroying the outer frame takes the inner one
        // with it.
        co_await Inner(log, token, fail);
    } catch (const std::runtime_error& e) {
        log->push_back(At(e.what()));
    }
    // Reached whether the inner routine ended or threw, and in the same frame as its end.
    log->push_back(At("outer resumes"));
    co_await NextFrame();
    log->push_back(At("outer ends"));
}

TEST(RoutineNesting, OuterResumesWhenInnerEndsAndSeesItsException) {
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "inner throws" : "inner ends");
        testing::TestWorld w;
        auto token = std::make_shared<int>();
        Lines log;
        RoutineHandle h = w.MakeWith<Host>("host")->StartCoroutine(Outer(&log, token, fail));
        // Both bodies run up to the inner wait within StartCoroutine, before any frame was
        // stepped.
        EXPECT_EQ(log, (Lines{"outer begins@0", "inner begins@0"}));
        w.StepFrames(5);
        // WaitFrames(2) from frame 0 ends in frame 2. The outer routine goes on in that same
        // frame, and its own NextFrame ends in frame 3.
        Lines expected{"outer begins@0", "inner begins@0", fail ? "inner failed@2" : "inner ends@2",
                       "outer resumes@2", "outer ends@3"};
        EXPECT_EQ(log, expected);
        EXPECT_FALSE(h.IsRunning());
        EXPECT_EQ(token.use_count(), 1);
        EXPECT_FALSE(w.log().Contains("Exception"));  // caught by the outer routine
    }
}

TEST(RoutineNesting, StoppingTheOuterRoutineDestroysTheInnerOne) {
    testing::TestWorld w;
    auto token = std::make_shared<int>();
    Lines log;
    RoutineHandle h = w.MakeWith<Host>("host")->StartCoroutine(Outer(&log, token, false));
    w.StepFrame();
    EXPECT_EQ(token.use_count(), 3);  // the test, the outer frame, the inner frame
    h.Stop();
    // Stopping from outside a resumption frees both frames at once, with no further step needed.
    EXPECT_EQ(token.use_count(), 1);
    w.StepFrames(4);
    EXPECT_EQ(log, (Lines{"outer begins@0", "inner begins@0"}));
}

// The co_return makes this a coroutine even though it never waits, so each call creates a frame
// that is finished as soon as it has run.
Routine EndsAtOnce(int* calls) {
    ++*calls;
    co_return;
}

Routine ManyNestedCalls(int* calls, int count) {
    for (int i = 0; i < count; ++i) co_await EndsAtOnce(calls);
    co_await NextFrame();
    ++*calls;
}

TEST(RoutineNesting, ALongLoopOverNestedRoutinesKeepsTheStackFlat) {
    testing::TestWorld w;
    int calls = 0;
    // No pass of the loop waits for a frame, so all 300000 nested routines run within this one
    // call. If each resumed the outer routine from inside its own resumption, the call depth would
    // grow with the count.
    w.MakeWith<Host>("host")->StartCoroutine(ManyNestedCalls(&calls, 300000));
    EXPECT_EQ(calls, 300000);
    w.StepFrame();
    EXPECT_EQ(calls, 300001);
}

// ---------------------------------------------------------------------------------- Handles

TEST(RoutineHandles, StopEndsTheRoutineAndEveryCopyTurnsInert) {
    testing::TestWorld w;
    auto* host = w.MakeWith<Host>("host");
    auto* other = w.MakeWith<Host>("other");
    auto token = std::make_shared<int>();
    int ticks = 0, otherTicks = 0;
    RoutineHandle h = host->StartCoroutine(CountFrames(&ticks, token));
    RoutineHandle copy = h;
    other->StartCoroutine(CountFrames(&otherTicks, nullptr));
    w.StepFrames(2);
    EXPECT_TRUE(copy.IsRunning());

    other->StopCoroutine(h);  // not the other's routine
    EXPECT_TRUE(h.IsRunning());
    h.Stop();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(copy.IsRunning());
    EXPECT_EQ(token.use_count(), 1);
    // Stopping again, through another copy or through the component, must do nothing once the
    // routine has ended.
    copy.Stop();
    host->StopCoroutine(copy);
    w.StepFrames(3);
    EXPECT_EQ(ticks, 2);
    // The other host's routine counts all 2 + 3 = 5 frames, while the stopped one stays at 2.
    EXPECT_EQ(otherTicks, 5);

    RoutineHandle never;
    EXPECT_FALSE(never.IsRunning());
    never.Stop();

    Lines log;
    // This routine ends by running out rather than by being stopped; its handle must turn inert
    // just the same.
    RoutineHandle finished = host->StartCoroutine(WaitThenNote(NextFrame(), &log));
    w.StepFrame();
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(finished.IsRunning());
    finished.Stop();
}

TEST(RoutineHandles, StopAllCoroutinesStopsOnlyThatComponentsRoutines) {
    testing::TestWorld w;
    GameObject* go = w.Make("go");
    // Both components sit on one object, so stopping by object would be too broad: the owner
    // component has to match.
    auto* a = go->AddComponent<Host>();
    auto* b = go->AddComponent<Host>();
    int aTicks = 0, bTicks = 0;
    a->StartCoroutine(CountFrames(&aTicks, nullptr));
    a->StartCoroutine(CountFrames(&aTicks, nullptr));
    b->StartCoroutine(CountFrames(&bTicks, nullptr));
    w.StepFrame();
    a->StopAllCoroutines();
    w.StepFrames(2);
    // Two routines of one frame each give 2; the other component's single routine runs for all 3
    // frames.
    EXPECT_EQ(aTicks, 2);
    EXPECT_EQ(bTicks, 3);
}

TEST(RoutineHandles, AFrameIsFreedWhenNeverStartedAndWhenTheWorldEnds) {
    auto token = std::make_shared<int>();
    int ticks = 0;
    {
        // Calling the coroutine copies its parameters into the frame but runs none of the body,
        // because it suspends at its very start. The count is therefore 2 while ticks stays 0.
        Routine unstarted = CountFrames(&ticks, token);
        EXPECT_EQ(token.use_count(), 2);
    }
    EXPECT_EQ(token.use_count(), 1);

    // Declared outside the block so that it outlives the world. It holds only a weak reference,
    // which is why it can still be asked and stopped afterwards.
    RoutineHandle h;
    {
        testing::TestWorld w;
        h = w.MakeWith<Host>("host")->StartCoroutine(CountFrames(&ticks, token));
        w.StepFrame();
        EXPECT_TRUE(h.IsRunning());
    }
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_FALSE(h.IsRunning());
    h.Stop();
    EXPECT_EQ(ticks, 1);
}

// ------------------------------------------------------------------------------- Ownership

TEST(RoutineOwnership, RoutinesStopWithTheirObjectButNotWhenTheComponentIsDisabled) {
    struct Case {
        const char* name;
        std::function<void(GameObject* parent, Host* host)> act;
        int ticks;  // after one frame before the act and three after
        bool running;
    };
    const Case cases[] = {
        {"object deactivated", [](GameObject*, Host* h) { h->gameObject()->SetActive(false); }, 1,
         false},
        {"parent deactivated", [](GameObject* p, Host*) { p->SetActive(false); }, 1, false},
        // Destroy takes effect at the end of the next frame, after that frame's resumption.
        {"object destroyed", [](GameObject*, Host* h) { Destroy(h->gameObject()); }, 2, false},
        {"parent destroyed at once", [](GameObject* p, Host*) { DestroyImmediate(p); }, 1, false},
        {"component destroyed", [](GameObject*, Host* h) { Destroy(h); }, 2, false},
        {"component destroyed at once", [](GameObject*, Host* h) { DestroyImmediate(h); }, 1,
         false},
        {"component disabled", [](GameObject*, Host* h) { h->set_enabled(false); }, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestWorld w;
        GameObject* parent = w.Make("parent");
        auto* host = w.MakeWith<Host>("host", parent);
        auto token = std::make_shared<int>();
        // The act may destroy the parent, so the raw pointer must not be used after it; the
        // reference tests false once the object is gone.
        Ref<GameObject> parentRef = parent;
        int ticks = 0;
        RoutineHandle h = host->StartCoroutine(CountFrames(&ticks, token));
        w.StepFrame();
        c.act(parent, host);
        // A count of 1 marks the cases that stop during the act itself. Deferred destruction
        // allows one more resumption, so those cases expect 2 and their token is checked only at
        // the end.
        if (!c.running && c.ticks == 1) {
            EXPECT_EQ(token.use_count(), 1);  // stopped at once
        }
        w.StepFrames(3);
        if (parentRef) parentRef->SetActive(true);  // coming back does not revive it
        w.StepFrames(2);
        // A surviving routine ticks in 1 + 3 + 2 = 6 frames. For the others the last two frames
        // must add nothing, even with the parent active again.
        EXPECT_EQ(ticks, c.running ? 6 : c.ticks);
        EXPECT_EQ(h.IsRunning(), c.running);
        EXPECT_EQ(token.use_count(), c.running ? 2 : 1);
    }
}

TEST(RoutineOwnership, StartingOnAnInactiveObjectIsAnError) {
    testing::TestWorld w;
    auto* host = w.MakeWith<Host>("sleeper");
    host->gameObject()->SetActive(false);
    auto token = std::make_shared<int>();
    int ticks = 0;
    testing::ExpectError expected(
        "Coroutine couldn't be started because the game object 'sleeper' is inactive!");
    // The coroutine frame already exists when the start is refused, so the refusal also has to
    // free it; the token count below checks that.
    RoutineHandle h = host->StartCoroutine(CountFrames(&ticks, token));
    EXPECT_TRUE(w.log().Contains(
        "Coroutine couldn't be started because the game object 'sleeper' is inactive!"));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(token.use_count(), 1);
    host->gameObject()->SetActive(true);
    w.StepFrames(2);
    EXPECT_EQ(ticks, 0);
}

// ------------------------------------------------------------------------ Acting on itself

Routine StopsItself(std::shared_ptr<RoutineHandle> self, Lines* log, Token) {
    co_await NextFrame();
    // The test stores the handle only after StartCoroutine has returned, so the wait above is
    // needed before it can be used here. The handle refers weakly to its routine, so keeping it in
    // the routine's own frame makes no ownership cycle.
    self->Stop();
    log->push_back(At("after Stop"));  // the stretch in progress still runs to the next wait
    co_await NextFrame();
    log->push_back("never");
}

// Covers both the deferred and the immediate way to destroy the owner. In either case the frame
// must stay alive until the next wait, because the body is still executing in it.
Routine DestroysItsObject(Ref<GameObject> go, bool immediate, Lines* log, Token) {
    co_await NextFrame();
    if (immediate)
        DestroyImmediate(go.get());
    else
        Destroy(go.get());
    log->push_back(At("after destroy"));
    co_await NextFrame();
    log->push_back("never");
}

// Deactivates the owner before the first wait, while StartCoroutine is still running. The routine
// is thus over by the time the caller receives its handle.
Routine DeactivatesItsObject(Ref<GameObject> go, Lines* log, Token) {
    go->SetActive(false);
    log->push_back(At("deactivated"));
    co_await NextFrame();
    log->push_back("never");
}

TEST(RoutineSelf, ARoutineMayStopItselfOrKillItsOwnObject) {
    struct Case {
        const char* name;
        std::function<Routine(Host*, Lines*, Token)> make;
        Lines expected;
    };
    // Shared with the first case's routine and refilled for every case, so the checks after
    // stepping always look at the routine just started.
    auto self = std::make_shared<RoutineHandle>();
    const Case cases[] = {
        {"stops its own handle",
         [&](Host*, Lines* log, Token t) { return StopsItself(self, log, t); },
         {"after Stop@1"}},
        {"destroys its object",
         [](Host* h, Lines* log, Token t) {
             return DestroysItsObject(h->gameObject(), false, log, t);
         },
         {"after destroy@1"}},
        {"destroys its object at once",
         [](Host* h, Lines* log, Token t) {
             return DestroysItsObject(h->gameObject(), true, log, t);
         },
         {"after destroy@1"}},
        {"deactivates its object in its first part",
         [](Host* h, Lines* log, Token t) { return DeactivatesItsObject(h->gameObject(), log, t); },
         {"deactivated@0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestWorld w;
        auto* host = w.MakeWith<Host>("host");
        auto token = std::make_shared<int>();
        Lines log;
        *self = host->StartCoroutine(c.make(host, &log, token));
        w.StepFrames(3);
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(self->IsRunning());
        EXPECT_EQ(token.use_count(), 1);
    }
}

// ------------------------------------------------------------------------------ Exceptions

Routine ThrowsAfter(int frames, Token) {
    // With 0 frames there is no wait, so the throw happens inside StartCoroutine; with 2 it
    // happens in a later resumption.
    co_await WaitFrames(frames);
    throw std::runtime_error("boom");
}

Routine PredicateThrows(Token) {
    // Lives in the coroutine frame, so the predicate's reference to it stays valid while the
    // routine is suspended.
    int calls = 0;
    co_await WaitUntil([&calls]() -> bool {
        // The first test, made at the co_await, returns false so that the routine suspends. The
        // second comes after the next Update, and it throws from the predicate while the body is
        // still suspended.
        if (++calls > 1) throw std::logic_error("bad predicate");
        return false;
    });
}

TEST(RoutineExceptions, AThrowIsLoggedAndEndsThatRoutineOnly) {
    struct Case {
        const char* name;
        std::function<Routine(Token)> make;
        const char* message;
    };
    const Case cases[] = {
        {"in its first part", [](Token t) { return ThrowsAfter(0, t); },
         "Exception in a routine of 'host': boom"},
        {"after a wait", [](Token t) { return ThrowsAfter(2, t); },
         "Exception in a routine of 'host': boom"},
        {"in its predicate", [](Token t) { return PredicateThrows(t); },
         "Exception in a routine of 'host': bad predicate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestWorld w;
        auto* host = w.MakeWith<Host>("host");
        int ticks = 0;
        // A bystander on the same component: its 4 ticks in 4 frames show that the failing routine
        // disturbs neither the pass nor its neighbours.
        host->StartCoroutine(CountFrames(&ticks, nullptr));
        auto token = std::make_shared<int>();
        testing::ExpectError expected(c.message);
        RoutineHandle h = host->StartCoroutine(c.make(token));
        w.StepFrames(4);
        // Exactly one entry, so the error is neither lost nor reported again in later frames.
        EXPECT_EQ(w.log().Count(c.message), 1);
        EXPECT_FALSE(h.IsRunning());
        EXPECT_EQ(token.use_count(), 1);
        EXPECT_EQ(ticks, 4);
    }
}

// ------------------------------------------------------------------------- Started mid-pass

Routine Second(Lines* log) {
    log->push_back(At("second starts"));
    // False when awaited, true at every later check: a resumption in the starting pass would show.
    co_await WaitUntil([n = 0]() mutable { return ++n > 1; });
    log->push_back(At("second resumes"));
}

Routine First(Host* host, Lines* log) {
    co_await NextFrame();
    // Called while the scheduler is resuming this routine. The new routine's first part runs
    // inside this call, so its line comes before "first goes on".
    host->StartCoroutine(Second(log));
    log->push_back(At("first goes on"));
}

TEST(RoutinePasses, ARoutineStartedDuringAPassRunsItsFirstPartAtOnceAndResumesNextPass) {
    testing::TestWorld w;
    auto* host = w.MakeWith<Host>("host");
    Lines log;
    host->StartCoroutine(First(host, &log));
    w.StepFrames(3);
    // The predicate counts 1 when awaited in frame 1 and 2 at its next check. That check would
    // succeed whenever it came, so "second resumes@2" proves that the pass of frame 1 left the new
    // routine alone.
    EXPECT_EQ(log, (Lines{"second starts@1", "first goes on@1", "second resumes@2"}));
}

}  // namespace
}  // namespace engine
