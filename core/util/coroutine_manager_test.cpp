/*
 * Checks the shared component and the timed routines by stepping a test world and looking at
 * counters and recorded values in between. The fixture is built anew for each test, so every test
 * gets its own world and runner.
 */
#include "core/util/coroutine_manager.h"

#include <gtest/gtest.h>

#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"

namespace {

using Utilities::CoroutineManager;

// Adds nothing to Script; it is there as the component that the routines are started on.
class Runner : public engine::Script {};

class CoroutineManagerTest : public ::testing::Test {
protected:
    engine::testing::TestWorld world{0.1};
    Runner* runner = world.MakeWith<Runner>("runner");
};

TEST_F(CoroutineManagerTest, TheInstanceIsMadeOnceAndALaterOneRemovesItself) {
    auto* first = CoroutineManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "CoroutineManager");
    EXPECT_EQ(CoroutineManager::Instance(), first);
    // The extra component's Awake finds the slot taken and destroys its own object; the check
    // comes after a frame step so that the removal has taken effect.
    auto* extra = world.Make("extra");
    extra->AddComponent<CoroutineManager>();
    world.StepFrame();
    EXPECT_EQ(CoroutineManager::Instance(), first);
    EXPECT_EQ(engine::GameObject::Find("extra"), nullptr);
}

TEST_F(CoroutineManagerTest, DelayedActionRunsAfterTheDelayOrEarlyWhenInterrupted) {
    int ran = 0;
    runner->StartCoroutine(CoroutineManager::RunDelayedCoroutine(0.5f, [&] { ++ran; }));
    world.StepSeconds(0.3);
    EXPECT_EQ(ran, 0);
    // 0.3 s falls short of the 0.5 s delay, while 0.7 s in all is past it.
    world.StepSeconds(0.4);
    EXPECT_EQ(ran, 1);

    bool stop = false;
    runner->StartCoroutine(CoroutineManager::RunDelayedCoroutine(
        10.f, [&] { ++ran; }, [&] { return stop; }));
    world.StepSeconds(0.3);
    EXPECT_EQ(ran, 1);
    stop = true;
    world.StepFrames(2);
    EXPECT_EQ(ran, 2);  // an interrupt only shortens the wait
}

TEST_F(CoroutineManagerTest, WaitingForNoTimeStillTakesAFrameAndGameTimeStopsAtScaleZero) {
    bool done = false;
    // The lambda is kept in a local because a coroutine reaches its captures through the closure
    // object, which must still exist when the routine resumes.
    auto wait = [&]() -> engine::Routine {
        co_await CoroutineManager::WaitForSecondsCoroutine(0.f);
        done = true;
    };
    runner->StartCoroutine(wait());
    // The wait yields once even for a duration of 0, so nothing is done yet right after the start.
    EXPECT_FALSE(done);
    world.StepFrames(2);
    EXPECT_TRUE(done);

    int ran = 0;
    // At scale 0 the frame delta is 0 and elapsed stands still, however many frames pass.
    engine::Time::set_timeScale(0.f);
    runner->StartCoroutine(CoroutineManager::RunDelayedCoroutine(0.2f, [&] { ++ran; }));
    world.StepSeconds(1.0);
    EXPECT_EQ(ran, 0);
    // The checks above are EXPECT, not ASSERT, so a failure there still reaches this line and the
    // scale is put back.
    engine::Time::set_timeScale(1.f);
    world.StepSeconds(0.5);
    EXPECT_EQ(ran, 1);
}

TEST_F(CoroutineManagerTest, FrameDelays) {
    int ran = 0;
    runner->StartCoroutine(CoroutineManager::RunDelayedInFramesCoroutine([&] { ++ran; }, 3));
    world.StepFrames(2);
    EXPECT_EQ(ran, 0);
    world.StepFrames(1);
    EXPECT_EQ(ran, 1);
    runner->StartCoroutine(CoroutineManager::RunDelayedInFramesCoroutine([&] { ++ran; }, 0));
    // No step comes between the start and this check: a delay of 0 frames runs the action inside
    // StartCoroutine.
    EXPECT_EQ(ran, 2);
}

TEST_F(CoroutineManagerTest, LerpRunsFromZeroToExactlyOneThenCompletes) {
    std::vector<float> values;
    int completed = 0;
    runner->StartCoroutine(CoroutineManager::LerpCoroutine(
        [&](float v) { values.push_back(v); }, [&] { ++completed; }, nullptr, 0.3f, false));
    world.StepSeconds(1.0);
    // ASSERT stops the test here if too few values came in, since front and back are undefined on
    // an empty vector.
    ASSERT_GE(values.size(), 3u);
    EXPECT_FLOAT_EQ(values.front(), 0.f);
    EXPECT_FLOAT_EQ(values.back(), 1.f);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(completed, 1);
}

TEST_F(CoroutineManagerTest, LerpInterruptCompletesWithoutTheFinalCallAndZeroLengthJumpsToOne) {
    engine::testing::ExpectError expected("LerpCoroutine --> lerpAction cannot be null!");
    std::vector<float> values;
    int completed = 0;
    bool stop = false;
    runner->StartCoroutine(CoroutineManager::LerpCoroutine([&](float v) { values.push_back(v); },
                                                           [&] { ++completed; },
                                                           [&] { return stop; }, 5.f, false));
    world.StepFrames(2);
    stop = true;
    world.StepFrames(2);
    EXPECT_EQ(completed, 1);
    // The ramp lasts 5 s and was stopped after a few frames, so a last value of 1 could only come
    // from the final call that an interrupt leaves out.
    EXPECT_LT(values.back(), 1.f);

    values.clear();
    runner->StartCoroutine(CoroutineManager::LerpCoroutine([&](float v) { values.push_back(v); },
                                                           nullptr, nullptr, 0.f, false));
    // One value, with no frame stepped: the zero-length ramp makes its only call during the start.
    EXPECT_EQ(values, std::vector<float>{1.f});

    runner->StartCoroutine(CoroutineManager::LerpCoroutine(
        nullptr, [&] { ++completed; }, nullptr, 1.f, false));
    EXPECT_EQ(world.log().Count("LerpCoroutine --> lerpAction cannot be null!"), 1);
    // Still 1 from the interrupted ramp, because a null lerpAction returns before completedAction
    // is reached.
    EXPECT_EQ(completed, 1);
}

}  // namespace
