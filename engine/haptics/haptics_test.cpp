/*
 * Checks the haptics functions against a stepped test world, through the recorder and through a
 * fake device that writes down the calls reaching it. The difference between the two lists is the
 * point of the second test: the recorder hears everything, while the device misses updates that
 * come after the continuous haptic has ended. The tests share the static haptics state, so their
 * expected lists hold only when each starts with an empty recorder.
 */
#include <gtest/gtest.h>

#include "engine/haptics/haptics.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

using testing::TestWorld;
using Lines = std::vector<std::string>;

// A device that notes what reaches it.
class FakeDevice : public HapticsBackend {
public:
    // Only the pointer is kept, so the list must outlive the calls made on the device.
    explicit FakeDevice(Lines* out) : out_(out) {}
    const char* name() const override { return "fake"; }
    void Vibrate() override { out_->push_back("Vibrate"); }
    void Haptic(HapticKind k) override { out_->push_back(std::string("Haptic ") + HapticKindName(k)); }
    void Transient(float, float) override { out_->push_back("Transient"); }
    void ContinuousStart(float, float, float) override { out_->push_back("ContinuousStart"); }
    void ContinuousUpdate(float, float) override { out_->push_back("ContinuousUpdate"); }
    void ContinuousStop() override { out_->push_back("ContinuousStop"); }
    void StopAll() override { out_->push_back("StopAll"); }

private:
    Lines* out_;
};

TEST(Haptics, RecorderKeepsEveryCallWithItsFrameAndTime) {
    TestWorld tw(0.1);
    tw.StepFrames(2);
    Haptics::Haptic(HapticKind::MediumImpact);
    tw.StepFrame();
    Haptics::Vibrate();
    // Out of range on both sides: 1.5 is recorded as 1.00 and -0.2 as 0.00.
    Haptics::Transient(1.5f, -0.2f);  // clamped
    Haptics::ContinuousStart(0.5f, 1.f, 0.18f);
    Haptics::ContinuousUpdate(0.25f, 0.3f);
    Haptics::ContinuousStop();
    Haptics::Haptic(HapticKind::None);
    Haptics::StopAll();

    const HapticsRecorder& r = Haptics::recorder();
    EXPECT_EQ(r.Lines(), (Lines{"Haptic(MediumImpact)", "Vibrate()", "Transient(1.00, 0.00)",
                                "ContinuousStart(0.50, 1.00, 0.18)", "ContinuousUpdate(0.25, 0.30)",
                                "ContinuousStop()", "Haptic(None)", "StopAll()"}));
    ASSERT_EQ(r.calls().size(), 8u);
    // Two steps of 0.1 s came before the first call, hence frame 2 and 0.2 s; one more step puts
    // the next call at frame 3.
    EXPECT_EQ(r.calls()[0].frame, 2);
    EXPECT_NEAR(r.calls()[0].time, 0.2f, 1e-5f);
    EXPECT_EQ(r.calls()[1].frame, 3);
    EXPECT_EQ(r.calls()[0].kind, HapticKind::MediumImpact);
    EXPECT_FLOAT_EQ(r.calls()[3].duration, 0.18f);
    // The None haptic counts too, next to MediumImpact.
    EXPECT_EQ(r.Count(HapticCall::Op::Haptic), 2);
    EXPECT_TRUE(tw.log().Contains("Haptics: Haptic(MediumImpact) at frame 2, 0.20 s"));
}

TEST(Haptics, ContinuousHapticRunsForItsDurationAndTheDeviceHearsTheRest) {
    TestWorld tw(0.1);
    Lines device;
    Haptics::SetDevice(std::make_unique<FakeDevice>(&device));
    Haptics::ContinuousStart(0.5f, 0.5f, 0.5f);
    EXPECT_TRUE(Haptics::isContinuousPlaying());
    // 0.3 s into a 0.5 s haptic, so the update below still reaches the device.
    tw.StepSeconds(0.3);
    Haptics::ContinuousUpdate(0.8f, 0.5f);
    EXPECT_TRUE(Haptics::isContinuousPlaying());
    // Now 0.6 s have passed, beyond the 0.5 s duration.
    tw.StepSeconds(0.3);
    EXPECT_FALSE(Haptics::isContinuousPlaying());
    // Once it has run out, updates are only recorded.
    Haptics::ContinuousUpdate(0.8f, 0.5f);
    Haptics::ContinuousStart(0.5f, 0.5f, 1.f);
    Haptics::StopAll();
    EXPECT_FALSE(Haptics::isContinuousPlaying());
    Haptics::Haptic(HapticKind::Success);
    // One ContinuousUpdate here against two in the recorder: the late one was held back.
    EXPECT_EQ(device, (Lines{"ContinuousStart", "ContinuousUpdate", "ContinuousStart", "StopAll",
                             "Haptic Success"}));
    EXPECT_EQ(Haptics::recorder().Count(HapticCall::Op::ContinuousUpdate), 2);
    EXPECT_STREQ(Haptics::device()->name(), "fake");
}

// Needs a machine on which SDL finds no controller that can rumble.
TEST(Haptics, NoControllerMeansNoDevice) {
    TestWorld tw;
    EXPECT_FALSE(Haptics::SelectDevice());
    EXPECT_EQ(Haptics::device(), nullptr);
    Haptics::Vibrate();
    EXPECT_EQ(Haptics::recorder().calls().size(), 1u);
}

}  // namespace
}  // namespace engine
