/*
 * Runs the solver on a straight arm of two unit-long bones and checks the resulting pose against
 * plane geometry. Each test builds a world, then an Arm in it, aims the target, solves, and reads
 * joint positions or rotations back through the transforms. The cases cover targets in reach,
 * beyond reach and on the root, missing joints, and the hand's rotation.
 */
#include "engine/ik/two_bone_ik.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

// An arm along +z from the origin: upper arm 1, forearm 1, the elbow hint above it.
struct Arm {
    // Each child sits one unit along its parent's +z, so the unsolved arm is straight with its tip
    // at (0, 0, 2). The chain keeps raw pointers to transforms made by tw, so the world has to
    // outlive the arm.
    explicit Arm(testing::TestWorld& tw) {
        rootGo = tw.Make("Upper");
        midGo = tw.Make("Fore", rootGo);
        tipGo = tw.Make("Hand", midGo);
        midGo->transform()->set_localPosition({0, 0, 1});
        tipGo->transform()->set_localPosition({0, 0, 1});
        hintGo = tw.Make("Elbow");
        hintGo->transform()->set_position({0, 1, 1});
        targetGo = tw.Make("Target");
        chain = {rootGo->transform(), midGo->transform(), tipGo->transform(), hintGo->transform(),
                 targetGo->transform()};
    }
    void Aim(const Vector3& p) { targetGo->transform()->set_position(p); }
    Vector3 Tip() const { return tipGo->transform()->position(); }
    Vector3 Mid() const { return midGo->transform()->position(); }

    GameObject *rootGo, *midGo, *tipGo, *hintGo, *targetGo;
    TwoBoneIkChain chain;
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TwoBoneIk, ReachableTargetsAreReachedWithTheElbowTowardsTheHint) {
    testing::TestWorld tw;
    Arm arm(tw);
    // The targets lie about 1.5, 1.32, 1.14 and 1.26 from the root, under the reach of 1.998, so
    // the triangle closes. The pose is not reset in between: each solve starts from the previous
    // result.
    for (Vector3 p : {Vector3{0, 0, 1.5f}, Vector3{0.8f, 0.3f, 1.f}, Vector3{-0.5f, -0.5f, 0.9f},
                      Vector3{0, 1.2f, 0.4f}}) {
        arm.Aim(p);
        TwoBoneIkSolve s;
        ASSERT_TRUE(SolveTwoBoneIk(arm.chain, &s));
        ExpectNear(arm.Tip(), p);
        // The bones keep their lengths.
        EXPECT_NEAR(glm::length(arm.Mid()), 1.f, 1e-4f);
        EXPECT_NEAR(glm::distance(arm.Mid(), arm.Tip()), 1.f, 1e-4f);
        EXPECT_GT(s.angle, 0.f);
    }
    // A target straight ahead bends the elbow up, where the hint is.
    arm.Aim({0, 0, 1.2f});
    SolveTwoBoneIk(arm.chain);
    // With both bones 1 long and the target at 1.2, the elbow stands over the midpoint at a height
    // of sqrt(1 - 0.6 * 0.6) = 0.8.
    EXPECT_GT(arm.Mid().y, 0.5f);
}

TEST(TwoBoneIk, TargetBeyondReachStraightensToTheCapAlongTheTargetLine) {
    testing::TestWorld tw;
    Arm arm(tw);
    const Vector3 far{3.f, 0.f, 4.f};
    arm.Aim(far);
    TwoBoneIkSolve s;
    ASSERT_TRUE(SolveTwoBoneIk(arm.chain, &s));
    EXPECT_FLOAT_EQ(s.targetDistance, 2.f * kTwoBoneIkReach);
    const Vector3 dir = glm::normalize(far);
    // The tip lies on the line to the target, 0.999 of the arm's length out, barely bent.
    EXPECT_NEAR(glm::length(arm.Tip()), 2.f * kTwoBoneIkReach, 2e-3f);
    EXPECT_GT(glm::dot(glm::normalize(arm.Tip()), dir), 0.9995f);
    EXPECT_GT(s.angle, 0.f);
    // At the cap two equal bones give cos(angle) = 0.999, about 2.6 degrees.
    EXPECT_LT(s.angle, 3.f);
}

TEST(TwoBoneIk, TargetOnTheRootGivesNoNaN) {
    testing::TestWorld tw;
    Arm arm(tw);
    arm.Aim({0, 0, 0});
    TwoBoneIkSolve s;
    ASSERT_TRUE(SolveTwoBoneIk(arm.chain, &s));
    EXPECT_EQ(s.angle, 0.f);
    const Vector3 tip = arm.Tip();
    EXPECT_TRUE(std::isfinite(tip.x) && std::isfinite(tip.y) && std::isfinite(tip.z));
}

TEST(TwoBoneIk, AMissingJointSkipsTheSolveAndLeavesThePose) {
    testing::TestWorld tw;
    Arm arm(tw);
    arm.Aim({1, 0, 1});
    for (Transform* TwoBoneIkChain::*member :
         {&TwoBoneIkChain::root, &TwoBoneIkChain::mid, &TwoBoneIkChain::tip, &TwoBoneIkChain::hint,
          &TwoBoneIkChain::target}) {
        // A fresh copy per pass keeps exactly one joint missing at a time.
        TwoBoneIkChain c = arm.chain;
        c.*member = nullptr;
        EXPECT_FALSE(SolveTwoBoneIk(c));
        // The target at (1, 0, 1) is within reach, so a solve that ran would have moved the tip
        // away from here.
        ExpectNear(arm.Tip(), {0, 0, 2});
    }
}

TEST(TwoBoneIk, TheHandTakesTheTargetRotationOnlyWhenAsked) {
    const Quaternion aim = Quat::Euler(0, 90, 0);
    {
        testing::TestWorld tw;
        Arm arm(tw);
        arm.Aim({0.5f, 0, 1.5f});
        arm.targetGo->transform()->set_rotation(aim);
        arm.chain.tipOffset = {0, 0, 30};
        SolveTwoBoneIk(arm.chain);
        // The offset multiplies on the right, so its 30 degrees turn the hand about its own z
        // after the target's rotation.
        EXPECT_LT(Quat::Angle(arm.tipGo->transform()->rotation(), aim * Quat::Euler(0, 0, 30)),
                  0.05f);
    }
    {
        testing::TestWorld tw;
        Arm arm(tw);
        arm.Aim({0.5f, 0, 1.5f});
        arm.targetGo->transform()->set_rotation(aim);
        arm.chain.tipMatchesTargetRotation = false;
        SolveTwoBoneIk(arm.chain);
        // The hand stays as it sits in the forearm, turned only by its parent bones.
        EXPECT_LT(Quat::Angle(arm.tipGo->transform()->localRotation(), Quat::identity), 0.01f);
        EXPECT_LT(
            Quat::Angle(arm.tipGo->transform()->rotation(), arm.midGo->transform()->rotation()),
            0.01f);
        EXPECT_GT(Quat::Angle(arm.tipGo->transform()->rotation(), aim), 10.f);
    }
}

}  // namespace
}  // namespace engine
