/*
 * Pins down the conventions that callers of the math helpers depend on: no overshoot in smoothing,
 * the sign of angles, the axes of a look rotation, and the results at edge cases such as zero
 * vectors and empty ranges.
 */
#include "engine/math/math.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Math, SmoothDampConvergesWithoutOvershoot) {
    float v = 0, x = 0;
    // 200 steps of 1/60 s are about 3.3 s, eleven times the smooth time; v has to persist across
    // them.
    for (int i = 0; i < 200; ++i) {
        x = Mathf::SmoothDamp(x, 10, v, 0.3f, 1.f / 60.f);
        EXPECT_LE(x, 10.f);
    }
    EXPECT_NEAR(x, 10.f, 1e-3f);
    // The assignment resets v and still passes it by reference. The bound is maxSpeed * smoothTime
    // = 0.5.
    float speedLimited = Mathf::SmoothDamp(0, 100, v = 0, 0.1f, 0.1f, 5.f);
    EXPECT_LE(speedLimited, 0.5f + 1e-4f);
}

TEST(Math, SignedAngleFollowsTheAxis) {
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, Vec3::right, Vec3::up), 90.f, 1e-3f);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, Vec3::left, Vec3::up), -90.f, 1e-3f);
    EXPECT_NEAR(Vec3::Angle(Vec3::forward, Vec3::back), 180.f, 1e-3f);
    EXPECT_EQ(Vec3::Angle(Vector3(0), Vec3::up), 0.f);
}

TEST(Math, LookRotationPointsForwardAndKeepsUp) {
    // Not unit length, so this also covers the normalisation.
    Quaternion q = Quat::LookRotation({1, 0, 1});
    Vector3 f = q * Vec3::forward;
    EXPECT_NEAR(f.x, 0.7071f, 1e-3f);
    EXPECT_NEAR(f.z, 0.7071f, 1e-3f);
    EXPECT_NEAR((q * Vec3::up).y, 1.f, 1e-4f);
    // Straight up or zero: still a valid rotation.
    EXPECT_NEAR(glm::length(Quat::LookRotation(Vec3::up)), 1.f, 1e-4f);
    EXPECT_EQ(Quat::LookRotation(Vector3(0)), Quat::identity);
}

TEST(Math, ScalarHelpers) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.f, 3.f), 2.f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.f, 3.f), 2.f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.f, 10.f), 20.f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.f, 2.f, 5.f), 0.f);
    // Together with 3.5 this tells half-to-even from half-up, which would give 3 here.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_FLOAT_EQ(Mathf::Sign(0.f), 1.f);
}

}  // namespace
}  // namespace engine
