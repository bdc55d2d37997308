/*
 * Runs the follower in a stepped test world and checks where the camera ends up after whole
 * frames, then checks the arc maths on its own. The fixture builds a target and a camera with
 * chosen positions and method, and the frame length is fixed so the expected positions can be
 * worked out by hand. The tests cover each follow method, the order against a moving target, a
 * missing or destroyed target, and directions with no clear turning plane.
 */
#include "minigames/common/camera_follower_base.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::Vector3;

class Follower : public CameraFollowerBase {};

class CameraFollowerTest : public ::testing::Test {
protected:
    // A camera at `cameraAt` following a target at `targetAt`, started.
    Follower* Make(FollowType method, Vector3 cameraAt, Vector3 targetAt, bool withTarget = true) {
        target = tw.Make("Target");
        target->transform()->set_position(targetAt);
        auto* cam = tw.Make("Camera");
        // The camera stays inactive while its fields are filled in, because Start reads
        // FollowMethod and checks the target. Activating it earlier could start it with the
        // defaults.
        cam->SetActive(false);
        cam->transform()->set_position(cameraAt);
        // An arbitrary tilt, so a follower that reset or changed the rotation would be noticed.
        cam->transform()->set_rotation(engine::Quat::Euler(10.f, 20.f, 0.f));
        auto* f = cam->AddComponent<Follower>();
        f->FollowMethod = method;
        if (withTarget) f->TargetToFollow = engine::Ref<engine::Transform>(target->transform());
        cam->SetActive(true);
        return f;
    }
    static void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
        EXPECT_LT(glm::length(a - b), eps)
            << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
    }

    // Steps of 0.1 s make the default speed of 5 cover half the remaining distance per frame.
    engine::testing::TestWorld tw{0.1};
    engine::GameObject* target = nullptr;
};

TEST_F(CameraFollowerTest, EachMethodPlacesTheCameraForTheFrame) {
    struct Case {
        const char* name;
        // Kept as an int so that a value outside the enum, such as 7, can be cast and tried.
        int method;
        float speed;
        Vector3 camera;
        // For the slerp case the camera starts at (0, 10, 0), 90 degrees from the goal at equal
        // length, so half a step lands at 45 degrees, still 10 from the origin.
        Vector3 expected;
    };
    // Target (10, 0, 10) with the default offset puts the goal at (10, 0, 0).
    const Case cases[] = {
        {"out-of-range method follows rigidly", 7, 5.f, {0, 0, 0}, {10, 0, 0}},
        {"rigid", 0, 5.f, {0, 0, 0}, {10, 0, 0}},
        {"lerp halfway at dt x speed 0.5", 1, 5.f, {0, 0, 0}, {5, 0, 0}},
        {"lerp lands on the goal at dt x speed 1.5", 1, 15.f, {0, 0, 0}, {10, 0, 0}},
        {"slerp turns the direction and runs the length",
         2,
         5.f,
         {0, 10, 0},
         {10.f * 0.70710678f, 10.f * 0.70710678f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Follower* f = Make(static_cast<FollowType>(c.method), c.camera, {10, 0, 10});
        f->FollowSpeed = c.speed;
        const engine::Quaternion turned = f->transform()->rotation();
        tw.StepFrame();
        EXPECT_TRUE(f->Enabled);
        ExpectNear(f->transform()->position(), c.expected);
        EXPECT_EQ(f->transform()->rotation(), turned) << "the follower never turns the camera";
        // Each case removes its own camera and target before the next pair is made.
        engine::Destroy(f->gameObject());
        engine::Destroy(target);
        tw.StepFrame();
    }
}

TEST_F(CameraFollowerTest, FollowsAfterTheTargetMovedThisFrame) {
    Follower* f = Make(FollowType::Rigid, {0, 0, 0}, {0, 0, 0});
    f->SetOffset({0, 1, -5});
    // A mover that runs in Update, which every frame's late step follows.
    struct Mover : engine::Script {
        void Update() override {
            transform()->set_position(transform()->position() + Vector3(1, 0, 0));
        }
    };
    target->AddComponent<Mover>();
    tw.StepFrames(3);
    // Three moves bring the target to x 3. A camera that followed before the mover ran would lag
    // at 2.
    ExpectNear(f->transform()->position(), {3, 1, -5});
}

TEST_F(CameraFollowerTest, WithoutATargetItSaysSoOnceAndHoldsStill) {
    Follower* f = nullptr;
    {
        // The scope spans both the start and five frames, so an error repeated per frame would
        // fall inside it too.
        engine::testing::ExpectError expected("TargetToFollow is null");
        f = Make(FollowType::Lerp, {1, 2, 3}, {0, 0, 0}, false);
        tw.StepFrames(5);
    }
    ExpectNear(f->transform()->position(), {1, 2, 3});
    // Given one later, it follows it.
    f->TargetToFollow = engine::Ref<engine::Transform>(target->transform());
    f->FollowMethod = FollowType::Rigid;
    // Setting the field alone has no effect after Start; this call swaps the stored function.
    f->ChangeFollowMethod(FollowType::Rigid);
    tw.StepFrame();
    ExpectNear(f->transform()->position(), {0, 0, -10});
    // A target destroyed under it leaves the camera where it was.
    engine::Destroy(target);
    tw.StepFrames(2);
    ExpectNear(f->transform()->position(), {0, 0, -10});
}

TEST(SlerpPositions, HandlesTheDegenerateDirections) {
    // From the origin it has no direction to turn: a straight line.
    const Vector3 a = SlerpPositions({0, 0, 0}, {4, 0, 0}, 0.25f);
    EXPECT_NEAR(a.x, 1.f, 1e-5f);
    // Opposite directions still turn, keeping the interpolated length.
    const Vector3 b = SlerpPositions({2, 0, 0}, {-4, 0, 0}, 0.5f);
    // Halfway between lengths 2 and 4 is 3, and half of a 180 degree turn leaves nothing along x.
    EXPECT_NEAR(glm::length(b), 3.f, 1e-4f);
    EXPECT_NEAR(b.x, 0.f, 1e-4f);
    const Vector3 c = SlerpPositions({2, 0, 0}, {4, 0, 0}, 0.5f);
    EXPECT_NEAR(c.x, 3.f, 1e-5f);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
