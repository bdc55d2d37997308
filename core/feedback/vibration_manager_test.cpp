/*
 * Checks the haptics gate by driving VibrationManager on a simulated clock and reading back what
 * the haptics recorder logged. The fixture sets up the two managers the code depends on, and its
 * helpers move time forward and turn the log into counts, lines and times. Table-driven tests
 * cover priorities and repeat timing; the others cover kind selection, release, the player's
 * switch and a lost timer owner. Claims outlive a single call, so a test that issues several
 * requests must let windows run out or release them in between.
 */
#include "core/feedback/vibration_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/game/assets_manager.h"
#include "core/game/game_data_manager.h"
#include "core/testing/scripted_random.h"
#include "engine/core/world.h"
#include "engine/haptics/haptics.h"
#include "engine/testing/test_world.h"

namespace {

using engine::HapticCall;
using Managers::VibrationManager;
using Op = HapticCall::Op;

// Saved progress (for the switch) and the asset owner (for the timers), on a 10 ms clock.
class VibrationTest : public ::testing::Test {
protected:
    // Each frame advances 0.01 s, which bounds how precisely the tests can place a request or time
    // a pulse.
    engine::testing::TestWorld world{0.01};
    Managers::AssetsManager* assets = nullptr;
    Managers::GameDataManager* data = nullptr;

    void SetUp() override {
        assets = world.MakeWith<Managers::AssetsManager>("AssetsManager");
        // Makes this object the one TimerOwner finds, so the tweens are tied to its game object.
        Managers::AssetsManager::SetInstance(assets);
        data = world.MakeWith<Managers::GameDataManager>("GameDataManager");
        data->Initialize();
    }

    double Now() { return world.world().time().unscaledTime; }
    // Does nothing when the moment has already passed. Two steps both at 0.0 need this, since the
    // frame run after the first has put the clock at about 0.01.
    void StepTo(double at) {
        if (at > Now()) world.StepSeconds(at - Now());
    }
    const std::vector<HapticCall>& Calls() { return engine::Haptics::recorder().calls(); }
    std::vector<std::string> Lines() { return engine::Haptics::recorder().Lines(); }
    int CountOf(const std::string& line) {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (auto& l : Lines()) n += l == line;
        return n;
    }
    // Times of the one-shot haptics.
    std::vector<float> HapticTimes() {
        std::vector<float> times;
        for (auto& c : Calls())
            if (c.op == Op::Haptic) times.push_back(c.time);
        return times;
    }
};

enum class Request { Plain, Typed, Transient, Repeat };

// One request at a time relative to the start of its case, and whether it should reach the device.
// Fields the request doesn't use are filled with None or 0.
struct Step {
    double at;
    Request request;
    HapticKind kind;  // typed and repeated
    float intensity;  // transient
    bool plays;
};

void Issue(const Step& s) {
    switch (s.request) {
        case Request::Plain:
            VibrationManager::Vibrate();
            break;
        case Request::Typed:
            VibrationManager::Vibrate(s.kind);
            break;
        case Request::Transient:
            VibrationManager::TransientVibration(s.intensity, 1.f);
            break;
        case Request::Repeat:
            // One second at five pulses a second on unscaled time, so the claim stays open for 1 s
            // instead of 0.2 s.
            VibrationManager::TriggerVibration(s.kind, 1.f, 5.f, true);
            break;
    }
}

// Builds the log line the request would leave if it played. A repeat leaves the same line as a
// typed haptic, because its pulses are ordinary Haptic calls.
std::string LineOf(const Step& s) {
    HapticCall c;
    switch (s.request) {
        case Request::Plain:
            c.op = Op::Vibrate;
            break;
        case Request::Typed:
        case Request::Repeat:
            c.op = Op::Haptic;
            c.kind = s.kind;
            break;
        case Request::Transient:
            c.op = Op::Transient;
            c.intensity = s.intensity;
            c.sharpness = 1.f;
            break;
    }
    return c.ToString();
}

// Plays each case's steps in order and checks for each whether its log line was added. In the
// restart case the plain request at 0 would hold until 0.2 s, but the typed one at 0.08 s moves
// the end to about 0.28 s, so a typed request at 0.22 s is dropped and one at 0.32 s plays. A
// request made during a repeat needs a different kind from the running one, or the repeat's own
// pulses could be counted as its success.
TEST_F(VibrationTest, PriorityWindowsLetOnlyStrongerRequestsThrough) {
    using H = HapticKind;
    using R = Request;
    struct Case {
        const char* name;
        float timeScale;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a typed haptic holds 0.2 s against typed ones",
         1.f,
         {{0.0, R::Typed, H::Success, 0, true},
          {0.1, R::Typed, H::Failure, 0, false},
          {0.25, R::Typed, H::Warning, 0, true}}},
        {"a plain vibration and a typed one at once both play",
         1.f,
         {{0.0, R::Plain, H::None, 0, true}, {0.0, R::Typed, H::HeavyImpact, 0, true}}},
        {"a stronger request restarts the window",
         1.f,
         {{0.0, R::Plain, H::None, 0, true},
          {0.08, R::Typed, H::HeavyImpact, 0, true},
          {0.12, R::Plain, H::None, 0, false},
          // The plain window alone would have closed by now.
          {0.22, R::Typed, H::Selection, 0, false},
          {0.32, R::Typed, H::Selection, 0, true}}},
        {"a plain vibration yields to an open typed window",
         1.f,
         {{0.0, R::Typed, H::Success, 0, true}, {0.05, R::Plain, H::None, 0, false}}},
        {"a stamp's transient drops the failure that follows",
         1.f,
         {{0.0, R::Transient, H::None, 0.5f, true},
          {0.1, R::Typed, H::Failure, 0, false},
          {0.25, R::Typed, H::Failure, 0, true}}},
        {"a transient plays over a typed window",
         1.f,
         {{0.0, R::Typed, H::Success, 0, true}, {0.1, R::Transient, H::None, 0.5f, true}}},
        {"transients hold against each other",
         1.f,
         {{0.0, R::Transient, H::None, 0.5f, true},
          {0.1, R::Transient, H::None, 0.3f, false},
          {0.25, R::Transient, H::None, 0.3f, true}}},
        {"a repeat holds its whole length against everything",
         1.f,
         {{0.0, R::Repeat, H::MediumImpact, 0, true},
          {0.5, R::Transient, H::None, 0.5f, false},
          {0.6, R::Repeat, H::HeavyImpact, 0, false},
          {0.7, R::Plain, H::None, 0, false},
          {1.1, R::Transient, H::None, 0.5f, true}}},
        {"a repeat plays over a transient window",
         1.f,
         {{0.0, R::Transient, H::None, 0.5f, true}, {0.05, R::Repeat, H::MediumImpact, 0, true}}},
        {"windows close while the game is frozen",
         0.f,
         {{0.0, R::Typed, H::Success, 0, true},
          {0.1, R::Typed, H::Failure, 0, false},
          {0.25, R::Typed, H::Warning, 0, true}}},
    };
    for (const Case& c : cases) {
        engine::Haptics::recorder().Clear();
        engine::Time::set_timeScale(c.timeScale);
        // The clock runs on across cases, so step times are taken from here.
        const double start = Now();
        for (const Step& s : c.steps) {
            StepTo(start + s.at);
            const std::string line = LineOf(s);
            // Counted before and after, since the same line may already be in the log from an
            // earlier step.
            const int before = CountOf(line);
            Issue(s);
            // A repeat plays its first haptic when its timer starts.
            world.StepFrame();
            EXPECT_EQ(CountOf(line) > before, s.plays)
                << c.name << ": " << line << " at " << s.at;
        }
        // Closes whatever claim the case left open, so that the next one starts at -1. The pulse
        // or StopAll logged here is wiped by the Clear at the top of the loop.
        VibrationManager::ReleaseVibration();
        engine::Time::set_timeScale(1.f);
    }
}

// Runs the same repeat, 1 s at five a second, with the game frozen, at normal speed and at half
// speed. At half speed on game time the 0.2 s interval takes 0.4 unscaled seconds, so the sixth
// pulse is due 2 s after the start.
TEST_F(VibrationTest, RepeatPlaysAtTheStartEveryIntervalAndOnceMoreWhenItStops) {
    struct Case {
        bool ignoreTimeScale;
        float timeScale;
        float secondsPerGameSecond;  // unscaled seconds the repeat takes per second asked
    };
    const Case cases[] = {{true, 0.f, 1.f}, {false, 1.f, 1.f}, {false, 0.5f, 2.f}};
    for (const Case& c : cases) {
        engine::Haptics::recorder().Clear();
        engine::Time::set_timeScale(c.timeScale);
        const double start = Now();
        VibrationManager::TriggerVibration(HapticKind::MediumImpact, 1.f, 5.f, c.ignoreTimeScale);
        // The claim is taken inside the call itself, before any frame has run and before the first
        // pulse.
        EXPECT_EQ(VibrationManager::androidVibrating(), VibrationManager::kRepeatedPriority);
        // Steps three times the repeat's length, so a loop that outlived its stop would show up as
        // extra pulses.
        StepTo(start + 3.0 * c.secondsPerGameSecond);

        // Six pulses 0.2 s apart: the stop's pulse and the last loop's are one.
        std::vector<float> times = HapticTimes();
        // A seventh pulse would mean that the stop at 1 s played on top of the loop that ended
        // there; the gap between them is under the 0.05 s limit.
        ASSERT_EQ(times.size(), 6u) << "timeScale " << c.timeScale;
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i] - start, 0.2 * double(i) * c.secondsPerGameSecond, 0.03)
                << "play " << i << " at timeScale " << c.timeScale;
        for (auto& call : Calls()) EXPECT_EQ(call.kind, HapticKind::MediumImpact);
        // The claim must be open again by itself here, as the next case starts without a release.
        EXPECT_EQ(VibrationManager::androidVibrating(), -1);
        engine::Time::set_timeScale(1.f);
    }
}

// Checks the walk through the list, then the random pick with scripted draws, then the empty list.
// Each repeat must be over before the next request, which would otherwise lose to the open claim
// of equal priority.
TEST_F(VibrationTest, ListVariantPicksKindsInOrderOrAtRandom) {
    const std::vector<HapticKind> kinds = {HapticKind::Selection, HapticKind::Success,
                                           HapticKind::Warning};
    auto kindsPlayed = [&] {
        std::vector<HapticKind> played;
        for (auto& call : Calls())
            if (call.op == Op::Haptic) played.push_back(call.kind);
        return played;
    };

    VibrationManager::TriggerVibration(kinds, 1.f, false, 5.f, true);
    // Outlasts the 1 s repeat, so its claim is closed before the random one is requested.
    world.StepSeconds(1.5);
    std::vector<HapticKind> played = kindsPlayed();
    ASSERT_GE(played.size(), 6u);
    // With three kinds the fourth play, index 3, comes back to the first: 3 % 3 is 0.
    for (size_t i = 0; i < played.size(); ++i) EXPECT_EQ(played[i], kinds[i % 3]) << "play " << i;

    engine::Haptics::recorder().Clear();
    auto& random = core::testing::InstallScriptedRandom();
    // One draw per pulse: 2, 0 and 1 pick Warning, Selection and Success at 0, 0.2 and 0.4 s. The
    // last entry serves the stop's pulse at 0.5 s, which is 0.1 s after the one before and so is
    // not dropped.
    random.ranges = {2, 0, 1, 1};
    VibrationManager::TriggerVibration(kinds, 0.5f, true, 5.f, true);
    // Ends between the third pulse at 0.4 s and the stop at 0.5 s, so exactly three picks are in
    // the log.
    world.StepSeconds(0.45);
    EXPECT_EQ(kindsPlayed(), (std::vector<HapticKind>{HapticKind::Warning, HapticKind::Selection,
                                                      HapticKind::Success}));

    // Nothing to pick from claims nothing.
    world.StepSeconds(1.0);
    VibrationManager::TriggerVibration(std::vector<HapticKind>{}, 1.f, false, 5.f, true);
    EXPECT_EQ(VibrationManager::androidVibrating(), -1);
}

// Releases a repeat halfway, then with nothing running, then with the switch off.
TEST_F(VibrationTest, ReleaseEndsTheRepeatWithItsLastHapticAndOpensTheWay) {
    VibrationManager::TriggerVibration(HapticKind::MediumImpact, 1.f, 5.f, true);
    // Pulses have played at about 0 and 0.2 s. The release at 0.3 s comes 0.1 s after the last
    // one, above the 0.05 s limit, so the closing pulse is heard.
    world.StepSeconds(0.3);
    const size_t before = Calls().size();
    VibrationManager::ReleaseVibration();
    // Exactly two new calls, in this order: the closing pulse, then StopAll. A second pulse would
    // mean the loop's callback had played twice.
    ASSERT_EQ(Calls().size(), before + 2);
    EXPECT_EQ(Calls()[before].ToString(), "Haptic(MediumImpact)");
    EXPECT_EQ(Calls()[before + 1].op, Op::StopAll);
    EXPECT_EQ(VibrationManager::androidVibrating(), -1);

    // Long enough to cover both the next loop and the original stop at 1 s, neither of which may
    // fire after the release.
    world.StepSeconds(1.5);
    EXPECT_EQ(Calls().size(), before + 2) << "the repeat goes on after its release";

    // Nothing running: only the device is silenced. Then a typed haptic plays at once.
    VibrationManager::ReleaseVibration();
    EXPECT_EQ(Calls().back().op, Op::StopAll);
    // Comes straight after the release with no time stepped, so it plays only if no claim was left
    // behind.
    VibrationManager::Vibrate(HapticKind::Success);
    EXPECT_EQ(Calls().back().ToString(), "Haptic(Success)");

    // The typed window is cancelled too, and the switch does not matter.
    data->OnVibrationButtonClicked();
    ASSERT_FALSE(VibrationManager::IsVibrateEnabled());
    VibrationManager::ReleaseVibration();
    EXPECT_EQ(Calls().back().op, Op::StopAll);
    // The typed haptic above had opened a 0.2 s window and no time has passed since, so only the
    // release can have closed it.
    EXPECT_EQ(VibrationManager::androidVibrating(), -1);
}

// Sends each kind of request with the switch off, and expects an empty log and no claim.
TEST_F(VibrationTest, SwitchedOffNothingPlaysAndNoClaimIsMade) {
    data->OnVibrationButtonClicked();
    ASSERT_FALSE(VibrationManager::IsVibrateEnabled());
    VibrationManager::Vibrate();
    VibrationManager::Vibrate(HapticKind::HeavyImpact);
    VibrationManager::TransientVibration(1.f, 1.f);
    VibrationManager::TriggerVibration(HapticKind::MediumImpact, 1.f, 5.f, true);
    // The five arguments select the list overload, which makes its own call to Claim.
    VibrationManager::TriggerVibration({HapticKind::Success}, 1.f, false, 5.f, true);
    VibrationManager::StopAllHaptics();
    VibrationManager::ContinuousHaptic(1.f, 1.f, 1.f, assets);
    VibrationManager::StopContinuousHaptic();
    // Longer than the 1 s repeats, so a pulse from a timer started by mistake would be logged
    // before the check.
    world.StepSeconds(1.5);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(VibrationManager::androidVibrating(), -1);

    // The running continuous haptic is updated whatever the switch.
    VibrationManager::UpdateContinuousHaptic(0.4f, 0.6f, 1.f);
    EXPECT_EQ(Lines(), std::vector<std::string>{"ContinuousUpdate(0.40, 0.60)"});
}

// With the switch on, the continuous start and stop calls still leave the log empty, while
// StopAllHaptics reaches the device.
TEST_F(VibrationTest, ContinuousCallsNeverPlayOrStopAndStopAllFollowsTheSwitch) {
    VibrationManager::ContinuousHaptic(1.f, 1.f, 1.f, assets);
    VibrationManager::StopContinuousHaptic();
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(VibrationManager::androidVibrating(), -1);
    VibrationManager::StopAllHaptics();
    EXPECT_EQ(Lines(), std::vector<std::string>{"StopAll()"});
    VibrationManager::ManifestAdder();
    EXPECT_EQ(Calls().back().op, Op::Vibrate);
}

// Destroying the owner takes the window tween with it before its completion can reset the claim,
// which stays at the typed priority of 2. The next typed request can play only because Claim first
// looks for the tween and finds it gone.
TEST_F(VibrationTest, AWindowThatDiedWithItsOwnerDoesNotBlockHaptics) {
    VibrationManager::Vibrate(HapticKind::Success);
    engine::DestroyImmediate(assets->gameObject());
    world.StepFrame();
    // Without the asset owner the timers stand alone.
    VibrationManager::Vibrate(HapticKind::Failure);
    EXPECT_EQ(Calls().back().ToString(), "Haptic(Failure)");
    VibrationManager::Vibrate(HapticKind::Warning);
    // The window opened without an owner still throttles: Failure holds the typed claim, so
    // Warning is dropped until its 0.2 s are over.
    EXPECT_EQ(CountOf("Haptic(Warning)"), 0);
    world.StepSeconds(0.25);
    VibrationManager::Vibrate(HapticKind::Warning);
    EXPECT_EQ(CountOf("Haptic(Warning)"), 1);
}

// Uses a bare world instead of the fixture, so there is no GameDataManager and IsVibrateEnabled is
// false. Half a second would cover the repeat's pulses at 0, 0.2 and 0.4 s if one had started.
TEST(VibrationWithoutSavedProgressTest, RequestsAreDropped) {
    engine::testing::TestWorld world;
    EXPECT_FALSE(VibrationManager::IsVibrateEnabled());
    VibrationManager::Vibrate(HapticKind::Success);
    VibrationManager::TriggerVibration(HapticKind::MediumImpact, 1.f, 5.f, true);
    world.StepSeconds(0.5);
    EXPECT_TRUE(engine::Haptics::recorder().calls().empty());
}

}  // namespace
