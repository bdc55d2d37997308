/*
 * Drives particle, fading and animated transitions in a simulated world and checks when they open,
 * finish and close. Objects are built inactive, given their references by field name where they
 * need them, and then opened; stepping the clock or firing animation events brings them to their
 * end. For the timed ones the checks sit before and after the expected moment, so a wrong duration
 * fails on one side.
 */
#include <gtest/gtest.h>

#include "core/ui/testing/ui_test_kit.h"
#include "core/ui/transitions/alpha_tween_transition_ui.h"
#include "core/ui/transitions/minigame_transition_particle_ui.h"
#include "core/ui/transitions/transition_animation_ui.h"
#include "core/util/anim_event_trigger_detector.h"
#include "engine/render/particle_system.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/recording_animator.h"
#include "engine/testing/test_world.h"
#include "engine/ui/image.h"

namespace {

using UI::Testing::Author;

class ParticleTransitionTest : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    UI::Transition::MinigameTransitionParticleUI* transition = nullptr;

    void SetUp() override {
        auto* go = engine::GameObject::CreateWithRect("PrimarySetParticles");
        // Inactive from the start, so that opening is what switches the object on.
        go->SetActive(false);
        transition = go->AddComponent<UI::Transition::MinigameTransitionParticleUI>();
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        ps->main.duration = 1.f;
        ps->main.startLifetime = engine::MinMaxCurve(0.2f, 0.5f);
        Author(transition, {{"_particleSystem", "ps"}}, {{"ps", ps}});
    }
};

TEST_F(ParticleTransitionTest, ClosesAfterDurationPlusLongestLifetimeAtTimeScaleZero) {
    // 1 s of duration plus the longest lifetime of 0.5 s; the shorter bound of 0.2 s plays no
    // part.
    EXPECT_FLOAT_EQ(transition->MaxParticleLifeTime(), 1.5f);
    // Scaled time stands still here, so the timer has to run on unscaled time to end.
    engine::Time::set_timeScale(0.f);
    transition->Open();
    EXPECT_TRUE(transition->gameObject()->activeSelf());
    // 1.45 s falls short of the 1.5 s timer, and the next step reaches 1.55 s.
    tw.StepSeconds(1.45);
    EXPECT_TRUE(transition->IsOpen());
    tw.StepSeconds(0.1);
    EXPECT_FALSE(transition->IsOpen());
    EXPECT_FALSE(transition->gameObject()->activeSelf());
}

TEST_F(ParticleTransitionTest, ARequestWhileOpenIsDroppedAndOneAfterShowsItAgain) {
    transition->Open();
    tw.StepSeconds(1.0);
    transition->Open();  // the chest room closing soon after it opened
    // 1.55 s after the first opening; a second opening that restarted the timer would keep it open
    // until 2.5 s.
    tw.StepSeconds(0.55);
    EXPECT_FALSE(transition->IsOpen());
    transition->Open();
    EXPECT_TRUE(transition->IsOpen());
    // The reopened transition gets a full new timer of 1.5 s.
    tw.StepSeconds(1.45);
    EXPECT_TRUE(transition->IsOpen());
    tw.StepSeconds(0.1);
    EXPECT_FALSE(transition->IsOpen());
}

TEST(AlphaTransitionTest, FadesInToTwoThirtyAndOutThenCloses) {
    engine::testing::TestWorld tw;
    auto* go = engine::GameObject::CreateWithRect("AlphaTransition");
    go->SetActive(false);
    auto* transition = go->AddComponent<UI::Transition::AlphaTweenTransitionUI>();
    auto* image = go->AddComponent<engine::Image>();
    image->set_color({0.1f, 0.2f, 0.3f, 1.f});
    Author(transition, {{"_image", "image"}}, {{"image", image}});
    int shown = 0;
    transition->ImageShown.Add([&] { ++shown; });

    engine::Time::set_timeScale(0.f);
    transition->Open();
    // Half of the 0.3 s fade, where an even fade would stand near 0.45; the bounds leave room
    // around that.
    tw.StepSeconds(0.15);
    EXPECT_GT(image->color().a, 0.3f);
    EXPECT_LT(image->color().a, 0.6f);
    EXPECT_EQ(shown, 0);
    // 0.35 s in total, past the end of the fade, so the event has fired once.
    tw.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(image->color().a, 0.9019608f);
    EXPECT_FLOAT_EQ(image->color().r, 0.1f);
    EXPECT_EQ(shown, 1);
    // Without CloseYourself it stays.
    tw.StepSeconds(2.0);
    EXPECT_TRUE(transition->IsOpen());

    transition->CloseYourself();
    tw.StepSeconds(0.35);
    EXPECT_FLOAT_EQ(image->color().a, 0.f);
    EXPECT_FALSE(transition->IsOpen());
}

// The base's constructor is protected, so a derived class is needed to create one.
class CurtainTransition : public UI::Transition::TransitionAnimationUI {};

TEST(AnimationTransitionTest, PlaysOnOpenAndClosesOnAnimFinish) {
    engine::testing::TestWorld tw;
    auto* go = engine::GameObject::CreateWithRect("Curtain");
    go->SetActive(false);
    auto* transition = go->AddComponent<CurtainTransition>();
    auto* animator = go->AddComponent<engine::testing::RecordingAnimator>();
    go->AddComponent<Utilities::AnimEventTriggerDetector>();
    Author(transition, {{"_animator", "go"}, {"_animEventTriggerDetector", "go"}}, {{"go", go}});

    transition->Open();
    EXPECT_EQ(animator->Triggers(), std::vector<std::string>{"Play"});
    // A key other than the finishing one must leave the transition open.
    animator->Fire("OnAnimEvent", std::string("Other"));
    EXPECT_TRUE(transition->IsOpen());
    animator->Fire("OnAnimEvent", std::string("AnimFinish"));
    EXPECT_FALSE(transition->IsOpen());
}

TEST(TransitionUITest, ThePlainClassReportsThatItHasNoEffect) {
    engine::testing::ExpectError expected1("NotImplementedException: TransitionUI.OnBeforeOpen");
    engine::testing::ExpectError expected2("NotImplementedException: TransitionUI.OnAfterOpen");
    engine::testing::TestWorld tw;
    auto* go = engine::GameObject::CreateWithRect("Plain");
    go->SetActive(false);
    auto* transition = go->AddComponent<UI::Transition::TransitionUI>();
    transition->Open();
    EXPECT_TRUE(tw.log().Contains("NotImplementedException: TransitionUI.OnBeforeOpen"));
}

}  // namespace
