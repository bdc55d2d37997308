/*
 * Runs real tweens in a stepped world and checks what a TweenWrapper does to them and what it
 * leaves alone. Run starts a tween from 0 to 1 whose callbacks write to the fixture's value and
 * completions; the tests advance time with StepSeconds and compare those members before and after
 * an operation.
 */
#include "core/util/tween_wrapper.h"

#include <gtest/gtest.h>

#include "core/util/l_tween_extension.h"
#include "engine/testing/test_world.h"
#include "engine/tween/tween.h"

namespace {

using Utilities::LTweenExtension;

class TweenWrapperTest : public ::testing::Test {
protected:
    engine::testing::TestWorld world{0.1};
    engine::GameObject* owner = world.Make("owner");
    float value = 0.f;
    int completions = 0;

    // Because the range is 0 to 1, value is also the fraction done.
    engine::TweenDescr& Run(float seconds) {
        return engine::Tween::Value(owner, 0.f, 1.f, seconds)
            .SetOnUpdate([this](float v) { value = v; })
            .SetOnComplete([this] { ++completions; });
    }
};

TEST_F(TweenWrapperTest, CancelWithCompletionRunsItOnceAndStopsWhereItIs) {
    auto wrapper = LTweenExtension::GetWrapped(Run(1.f), owner);
    world.StepSeconds(0.5);
    // Kept as the reference for the check after the cancel; the bounds only ask that the tween is
    // under way, not for an exact value.
    const float reached = value;
    EXPECT_GT(reached, 0.f);
    EXPECT_LT(reached, 1.f);
    wrapper->Cancel(true);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(wrapper->HasActiveTween());
    world.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(value, reached);  // no jump to the end value
    // The first Cancel cleared the id, so this one does nothing and the count stays at 1.
    wrapper->Cancel(true);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenWrapperTest, StaysActiveAfterTheTweenEndedByItself) {
    auto wrapper = LTweenExtension::GetWrapped(Run(0.3f), owner);
    world.StepSeconds(1.0);
    EXPECT_EQ(completions, 1);
    // The flag only says whether the handle still holds an id; the tween ending does not clear it.
    EXPECT_TRUE(wrapper->HasActiveTween());
    wrapper->Cancel(false);
    EXPECT_FALSE(wrapper->HasActiveTween());
}

TEST_F(TweenWrapperTest, AnOldHandleNeverReachesALaterTweenInTheSameSlot) {
    auto old = LTweenExtension::GetWrapped(Run(0.1f), owner);
    world.StepSeconds(0.5);  // finished; its slot is free again
    int laterCompletions = 0;
    auto& later =
        engine::Tween::Value(owner, 0.f, 1.f, 1.f).SetOnComplete([&] { ++laterCompletions; });
    // The id is copied now, because the reference is not meant to be used once the tween may have
    // ended.
    const uint64_t laterId = later.uniqueId();
    // Asking for the completion makes a mix-up visible: reaching the later tween would stop it and
    // raise its count too early.
    old->Cancel(true);
    old->Pause();
    EXPECT_TRUE(engine::Tween::IsTweening(laterId));
    world.StepSeconds(1.2);
    EXPECT_EQ(laterCompletions, 1);
}

TEST_F(TweenWrapperTest, PauseResumeAndRetimeKeepTheFractionDone) {
    auto wrapper = LTweenExtension::GetWrapped(Run(1.f), owner);
    world.StepSeconds(0.5);
    wrapper->Pause();
    const float paused = value;
    world.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(value, paused);
    wrapper->Resume();
    wrapper->SetTimer(4.f);  // half done stays half done: two more seconds
    // Half of 4 seconds remains, so 1.5 seconds is still short of the end, and the further 0.7
    // passes it.
    world.StepSeconds(1.5);
    EXPECT_EQ(completions, 0);
    world.StepSeconds(0.7);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenWrapperTest, AddOnCompleteChainsAfterTheExistingCompletion) {
    std::vector<std::string> order;
    auto& tween = engine::Tween::DelayedCall(owner, 0.2f, [&] { order.push_back("first"); });
    LTweenExtension::AddOnComplete(tween, [&] { order.push_back("second"); });
    // An empty callback leaves the existing chain as it is, so the order below has just two
    // entries.
    LTweenExtension::AddOnComplete(tween, nullptr);
    world.StepSeconds(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TweenWrapperTest, AStandAloneCallIsCancelledThroughAWrapperWithoutAnOwner) {
    int calls = 0;
    // With a null owner the wrapper cancels by id alone.
    auto wrapper =
        LTweenExtension::GetWrapped(engine::Tween::DelayedCall(0.3f, [&] { ++calls; }), nullptr);
    wrapper->Cancel(false);
    world.StepSeconds(1.0);
    EXPECT_EQ(calls, 0);
}

}  // namespace
