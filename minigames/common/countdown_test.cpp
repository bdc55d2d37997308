/*
 * Checks the countdown from the inside out: the plain timer alone, then the view's formatting and
 * fill maths, then a timer component and its view stepped together in a test world. The fixture
 * records the two timer events as strings in one list, so a test can compare both how often they
 * came and in which order. Later tests pause the timer, change the time scale and try durations
 * and thresholds at their limits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "minigames/common/countdown_timer.h"
#include "minigames/common/countdown_view_base.h"
#include "minigames/common/timer_behaviour_base.h"

namespace GameMechBehaviours::MiniGames {
namespace {

TEST(CountdownTimer, EndsOnceAtExactlyZero) {
    struct Case {
        const char* name;
        float duration;
        // Quarter-second ticks are exact in binary, so 0.5 less two of them is exactly 0 and not a
        // tiny remainder.
        std::vector<float> ticks;
        float remaining;
        int ends;
    };
    const Case cases[] = {
        {"an overshooting tick leaves 0 and ends once", 0.01f, {0.02f, 0.02f, 0.02f}, 0.f, 1},
        {"a tick landing on 0 ends", 0.5f, {0.25f, 0.25f}, 0.f, 1},
        {"time left: no end", 1.f, {0.25f, 0.25f}, 0.5f, 0},
        {"no duration never ends", 0.f, {0.02f, 0.02f}, 0.f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountdownTimer timer(c.duration);
        int ends = 0;
        // Counts the raises instead of setting a flag, since ending twice is one of the failures
        // looked for.
        timer.OnTimerEnd.Add([&] { ++ends; });
        for (float t : c.ticks) timer.Tick(t);
        EXPECT_FLOAT_EQ(timer.RemainingSeconds, c.remaining);
        EXPECT_EQ(ends, c.ends);
    }
}

TEST(CountdownView, FormatsAndFills) {
    EXPECT_EQ(CountdownViewBase::FormatSeconds(7.5f), " 07.50");
    EXPECT_EQ(CountdownViewBase::FormatSeconds(0.f), " 00.00");
    EXPECT_EQ(CountdownViewBase::FormatSeconds(-0.f), " 00.00");
    // The width is a minimum: three integer digits are kept whole, and the decimals round from
    // .456 to .46.
    EXPECT_EQ(CountdownViewBase::FormatSeconds(123.456f), " 123.46");
    EXPECT_EQ(CountdownViewBase::FormatSeconds(0.004f), " 00.00");
    EXPECT_FLOAT_EQ(CountdownViewBase::FillOf(5.f, 20.f), 0.25f);
    EXPECT_FLOAT_EQ(CountdownViewBase::FillOf(0.f, 0.f), 0.f);
}

class Countdown : public TimerBehaviourBase {};
// Exposes the view's protected references so the test can connect them without loading content.
class View : public CountdownViewBase {
public:
    void Wire(TimerBehaviourBase* t, engine::Image* bar, engine::Text* text) {
        _timerBehaviour = engine::Ref<TimerBehaviourBase>(t);
        _circularBar = engine::Ref<engine::Image>(bar);
        _timerText = engine::Ref<engine::Text>(text);
    }
};

class CountdownTest : public ::testing::Test {
protected:
    void Make(float duration, float lastRemaining) {
        auto* root = tw.Make("Countdown");
        // Held inactive until the durations, listeners and view references are in place, so that
        // nothing starts half wired.
        root->SetActive(false);
        root->AddComponent<engine::Canvas>();
        timer = root->AddComponent<Countdown>();
        timer->Duration = duration;
        timer->LastRemaining = lastRemaining;
        timer->onTimerEnd().Add([this] { events.push_back("end"); });
        timer->onLastRemaining().Add([this] { events.push_back("last"); });
        bar = tw.Make("Bar", root)->AddComponent<engine::Image>();
        text = tw.Make("Text", root)->AddComponent<engine::Text>();
        view = root->AddComponent<View>();
        view->Wire(timer, bar, text);
        root->SetActive(true);
    }

    // One frame is 0.25 s, so a duration of 1 takes four ticks.
    engine::testing::TestWorld tw{0.25};
    Countdown* timer = nullptr;
    View* view = nullptr;
    engine::Image* bar = nullptr;
    engine::Text* text = nullptr;
    std::vector<std::string> events;
};

TEST_F(CountdownTest, RunsFromStartToItsEndAndStops) {
    Make(1.f, 0.5f);
    tw.StepFrame();  // Start, then the first tick
    EXPECT_TRUE(timer->running());
    EXPECT_FLOAT_EQ(timer->TimesRemaining, 0.75f);
    EXPECT_EQ(text->text(), " 00.75");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.75f);
    EXPECT_TRUE(events.empty());
    tw.StepFrame();
    // The second tick leaves 0.5, equal to the threshold, so reaching it is enough.
    EXPECT_EQ(events, (std::vector<std::string>{"last"}));
    // Two more ticks reach 0 and the other two run past it, which would show up as a repeated end.
    tw.StepFrames(4);
    EXPECT_EQ(events, (std::vector<std::string>{"last", "end"}));
    EXPECT_FALSE(timer->running());
    EXPECT_EQ(text->text(), " 00.00");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.f);
    // Running again, a timer at 0 never ends a second time.
    timer->Set(true);
    tw.StepFrames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"last", "end"}));
}

TEST_F(CountdownTest, ThresholdAtOrAboveTheDurationFiresOnTheFirstTickOnly) {
    // The first tick leaves 1.75, already under the threshold of 2; the later frames check that
    // staying under it does not raise the event again.
    Make(2.f, 2.f);
    tw.StepFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"last"}));
    tw.StepFrames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"last"}));
}

TEST_F(CountdownTest, NoDurationNeverEndsAndShowsAnEmptyBar) {
    Make(0.f, -1.f);
    tw.StepFrames(8);
    EXPECT_TRUE(events.empty());
    // Having no duration is not the same as being stopped: the timer still counts as running.
    EXPECT_TRUE(timer->running());
    EXPECT_EQ(text->text(), " 00.00");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.f);
}

TEST_F(CountdownTest, StoppedItHoldsItsCountAndGameTimeDrivesIt) {
    Make(10.f, 0.f);
    tw.StepFrame();
    timer->Set(false);
    tw.StepFrames(4);
    EXPECT_FLOAT_EQ(timer->TimesRemaining, 9.75f);
    timer->Set(true);
    // With time scaled to 0 the frames still step, but the running timer must not lose anything.
    engine::Time::set_timeScale(0.f);
    tw.StepFrames(4);
    EXPECT_FLOAT_EQ(timer->TimesRemaining, 9.75f);
    engine::Time::set_timeScale(2.f);
    tw.StepFrame();
    // At double scale one 0.25 s frame takes off 0.5, from 9.75 to 9.25.
    EXPECT_FLOAT_EQ(timer->TimesRemaining, 9.25f);
    EXPECT_EQ(text->text(), " 09.25");
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
