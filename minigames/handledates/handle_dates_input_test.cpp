// The d-pad, the playboy's walking and turning, and the camera's follow.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/screen.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "minigames/handledates/handle_dates_camera_follower.h"
#include "minigames/handledates/handle_dates_input_manager.h"
#include "minigames/handledates/handle_dates_playboy_controller.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::Vector2;
using engine::Vector3;

// Calls the d-pad's handlers directly with hand-made pointer events. It records each ratio and
// counts releases and selections, so tests can check that an event was raised as well as what it
// carried.
class DpadTest : public ::testing::Test {
protected:
    void SetUp() override {
        dpad = tw.MakeWith<HandleDatesInputManager>("DPad");
        r = dpad->DpadRadius();
        dpad->OnDragging.Add([this](Vector3 v) { ratios.push_back(v); });
        dpad->OnRelease.Add([this] { ++releases; });
        dpad->OnSelected.Add([this](Vector3) { ++selects; });
    }
    engine::PointerEventData At(Vector2 p, int finger = 0) {
        engine::PointerEventData d;
        d.pointerId = finger;
        d.position = p;
        return d;
    }
    void Down(Vector2 p, int finger = 0) {
        auto d = At(p, finger);
        dpad->OnPointerDown(d);
    }
    void Drag(Vector2 p, int finger = 0) {
        auto d = At(p, finger);
        dpad->OnDrag(d);
    }
    void Up(Vector2 p, int finger = 0) {
        auto d = At(p, finger);
        dpad->OnPointerUp(d);
    }
    // A ratio is at most 1 long, so the nines make a comparison fail plainly when no drag has been
    // reported.
    Vector3 Last() const { return ratios.empty() ? Vector3{9, 9, 9} : ratios.back(); }

    engine::testing::TestWorld tw;
    HandleDatesInputManager* dpad = nullptr;
    float r = 0;
    std::vector<Vector3> ratios;
    int releases = 0, selects = 0;
};

TEST_F(DpadTest, TheRadiusIsASeventhOfTheScreenWidth) {
    // The fixture's own d-pad was built before this call, so r still comes from the default width.
    // The new one gets 1080 / 7 = 154.2857.
    engine::Screen::SetSize(1080, 1920);
    auto* wide = tw.MakeWith<HandleDatesInputManager>("Wide");
    EXPECT_NEAR(wide->DpadRadius(), 154.2857f, 1e-3f);
    EXPECT_FLOAT_EQ(r, engine::Screen::kDefaultWidth / 7.f);
}

TEST_F(DpadTest, ADragOfThreeRadiiPullsTheCentreAlongAndReversesAtOnce) {
    Down({100, 100});
    EXPECT_EQ(selects, 1);
    // Each step is half a radius. The first two stay inside the circle; from the third on the
    // centre trails one radius behind, so with the finger at 3r it has reached 2r.
    for (int i = 1; i <= 6; ++i) Drag({100 + r * 0.5f * i, 100});
    EXPECT_NEAR(Last().x, 1.f, 1e-5f);
    EXPECT_NEAR(Last().y, 0.f, 1e-5f);
    EXPECT_EQ(Last().z, 0.f);
    EXPECT_NEAR(dpad->DpadCenter().x, 100 + 2 * r, 1e-3f);
    // Half a radius back from the rim is already left of the centre.
    Drag({100 + 1.5f * r, 100});
    EXPECT_NEAR(Last().x, -0.5f, 1e-5f);
    Up({100 + 1.5f * r, 100});
    EXPECT_EQ(releases, 1);
    EXPECT_NEAR(dpad->lastDeltaRatio.x, -0.5f, 1e-5f);
    EXPECT_TRUE(dpad->IsReleased());
}

TEST_F(DpadTest, ASecondFingerWaitsAndTakesOverFromTheLastFullRelease) {
    Down({50, 50});
    Drag({50, 50 + r});
    Up({50, 50 + r});
    ASSERT_EQ(releases, 1);  // the last full release: straight up

    Down({200, 200}, 0);
    Down({300, 300}, 1);
    // One selection comes from the first press of this test and one from finger 0. Finger 1 found
    // Touches occupied and raised none.
    EXPECT_EQ(selects, 2) << "the second finger placed a centre";
    ratios.clear();
    // This drag does not steer, but it updates the stored position of finger 1, which the
    // hand-over below uses.
    Drag({310, 300}, 1);
    EXPECT_TRUE(ratios.empty()) << "the waiting finger steered";
    Drag({200 + r * 0.5f, 200}, 0);
    EXPECT_NEAR(Last().x, 0.5f, 1e-5f);

    // Finger 1 is still down, so the 0.5 that finger 0 reached is not saved and the kept ratio
    // stays at (0, 1).
    Up({200 + r * 0.5f, 200}, 0);
    EXPECT_EQ(releases, 1) << "a hand-over is no release";
    EXPECT_EQ(dpad->CurrentActiveTouch, 1);
    // The centre is the last seen position (310, 300) minus the ratio (0, 1) times r, hence (310,
    // 300 - r).
    EXPECT_NEAR(dpad->DpadCenter().x, 310, 1e-3f);
    EXPECT_NEAR(dpad->DpadCenter().y, 300 - r, 1e-3f);
    Drag({310, 300}, 1);
    EXPECT_NEAR(Last().x, 0.f, 1e-5f);
    EXPECT_NEAR(Last().y, 1.f, 1e-5f);
    Up({310, 300}, 1);
    EXPECT_EQ(releases, 2);
}

TEST_F(DpadTest, ALostPointerUpIsRepairedWhenNoTouchIsLeft) {
    Down({100, 100});  // the engine reports no touch: the up never comes
    Drag({100 + r, 100});
    tw.StepFrame();
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(dpad->Touches.empty());
    EXPECT_NEAR(dpad->lastDeltaRatio.x, 1.f, 1e-5f);
    ratios.clear();
    // The active finger is still 0 here. It is the empty Touches list that makes OnDrag return
    // early.
    Drag({100, 100});
    EXPECT_TRUE(ratios.empty()) << "drags count again only after a new press";
    // With Touches empty Update returns at once, so the release is not raised a second time.
    tw.StepFrames(3);
    EXPECT_EQ(releases, 1);
}

TEST_F(DpadTest, AHeldMouseSteersUntilItsButtonComesUp) {
    // Injecting the button only makes the engine report a touch, which holds back the repair in
    // Update. The pointer events are still sent by hand.
    engine::Input::InjectMouseButton(0, true, {100, 100});
    tw.StepFrame();
    Down({100, 100});
    Drag({100, 100 + r});
    tw.StepFrames(5);
    EXPECT_EQ(releases, 0) << "a held mouse is a touch";
    EXPECT_EQ(dpad->Touches.size(), 1u);
    // No pointer-up is sent, so the release counted below has to come from Update.
    engine::Input::InjectMouseButton(0, false, {100, 100 + r});
    tw.StepFrames(2);
    EXPECT_EQ(releases, 1);
}

// Sets up a playboy with a kinematic body free of gravity, listening to a d-pad. The tests raise
// the d-pad's events themselves, so no pointer handling takes part and any ratio can be tried.
class PlayboyTest : public ::testing::Test {
protected:
    void SetUp() override {
        tw.set_dt(0.02);
        dpad = tw.MakeWith<HandleDatesInputManager>("DPad");
        auto* go = tw.Make("Playboy");
        body = go->AddComponent<engine::Rigidbody>();
        body->set_useGravity(false);
        body->set_isKinematic(true);
        playboy = go->AddComponent<HandleDatesPlayboyController>();
        playboy->Initialize(dpad, nullptr);
    }
    float Yaw() { return engine::Quat::EulerAngles(playboy->transform()->rotation()).y; }

    engine::testing::TestWorld tw;
    HandleDatesInputManager* dpad = nullptr;
    engine::Rigidbody* body = nullptr;
    HandleDatesPlayboyController* playboy = nullptr;
};

TEST_F(PlayboyTest, FacesTheDragAndWorldMinusZAfterARelease) {
    struct Case {
        Vector3 ratio;
        float yaw;
    };
    // The ratio's x becomes world x and its y becomes world z: right is a yaw of 90, up is 0, and
    // equal parts give 45.
    for (const Case& c : {Case{{1, 0, 0}, 90}, Case{{0, 1, 0}, 0}, Case{{-1, 0, 0}, 270},
                          Case{{0.5f, 0.5f, 0}, 45}}) {
        SCOPED_TRACE(c.yaw);
        dpad->OnDragging.Raise(c.ratio);
        tw.StepSeconds(1.0);
        const float yaw = Yaw();
        // The difference is wrapped into -180 to 180, because a yaw just below 360 is close to 0.
        // For 359.8 against 0 the sum 899.8 leaves 179.8 after fmod, and the result is -0.2.
        EXPECT_NEAR(std::fmod(yaw + 360.f - c.yaw + 180.f, 360.f) - 180.f, 0.f, 0.5f) << yaw;
        EXPECT_EQ(playboy->Mode(), PlayboyMode::Walking);
    }
    dpad->OnRelease.Raise();
    EXPECT_EQ(playboy->Mode(), PlayboyMode::Idle);
    tw.StepSeconds(1.0);
    // A yaw of 180 degrees faces along minus z, whichever way the last drag pointed.
    EXPECT_NEAR(Yaw(), 180.f, 0.5f);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->velocity(), engine::Vec3::zero);
}

TEST_F(PlayboyTest, AnyDragOffTheCentreWalksAtFullSpeed) {
    // The press alone already makes the body non-kinematic, before any drag has given a direction.
    dpad->OnSelected.Raise({0, 0, 0});
    EXPECT_FALSE(body->isKinematic());
    // Only a twentieth of the radius, yet the speed below must equal the full Speed: the ratio
    // gives the direction, not the pace.
    dpad->OnDragging.Raise({0.05f, 0, 0});
    tw.StepSeconds(0.5);
    EXPECT_NEAR(body->velocity().x, playboy->Speed(), 1e-3f);
    EXPECT_NEAR(playboy->transform()->position().z, 0.f, 1e-3f);
    // More than 3 units in half a second means an average above 6 units per second, so the body
    // really moves and does not merely report a velocity.
    EXPECT_GT(playboy->transform()->position().x, 3.f);
}

TEST_F(PlayboyTest, DisposedItIgnoresTheDpad) {
    // The events raised after this would otherwise start a walk, so an idle mode and an unmoved
    // position show that they no longer have an effect.
    playboy->Dispose();
    dpad->OnSelected.Raise({0, 0, 0});
    dpad->OnDragging.Raise({1, 0, 0});
    tw.StepSeconds(0.3);
    EXPECT_EQ(playboy->Mode(), PlayboyMode::Idle);
    EXPECT_EQ(playboy->transform()->position(), engine::Vec3::zero);
}

// Offers a target and a camera but does not connect them. Each test assigns TargetToFollow itself
// or leaves it empty.
class CameraFollowTest : public ::testing::Test {
protected:
    void SetUp() override {
        tw.set_dt(0.02);
        target = tw.Make("Target");
        camera = tw.MakeWith<HandleDatesCameraFollower>("Camera");
    }
    engine::testing::TestWorld tw;
    engine::GameObject* target = nullptr;
    HandleDatesCameraFollower* camera = nullptr;
};

TEST_F(CameraFollowTest, LerpAtFivePerSecondCoversATenthOfTheWayEachPhysicsStep) {
    camera->TargetToFollow = engine::Ref<engine::Transform>(target->transform());
    target->transform()->set_position({10, 0, 0});
    tw.StepFrames(3);
    EXPECT_EQ(camera->transform()->position(), engine::Vec3::zero) << "followed before Initialize";
    camera->Initialize();
    tw.StepFrame();
    // A speed of 5 times a step of 0.02 s is 0.1, so the first step covers 1 of the 10 units. The
    // second covers a tenth of the remaining 9 and ends at 1.9.
    EXPECT_NEAR(camera->transform()->position().x, 1.f, 1e-4f);
    tw.StepFrame();
    EXPECT_NEAR(camera->transform()->position().x, 1.9f, 1e-4f);
    // With the flag cleared the camera must stay at 1.9, although the target is still far away.
    camera->ReadyToFollow = false;
    tw.StepFrames(3);
    EXPECT_NEAR(camera->transform()->position().x, 1.9f, 1e-4f);
}

TEST_F(CameraFollowTest, TheCloseViewsTurnTowardThePartner) {
    camera->TargetToFollow = engine::Ref<engine::Transform>(target->transform());
    auto* partner = tw.Make("Eye");
    partner->transform()->set_position({0, 1.6f, 3});
    camera->CurrentPartner = engine::Ref<engine::Transform>(partner->transform());
    camera->Initialize();
    camera->SwitchToView(CameraType::MeetingPartner);
    EXPECT_FALSE(camera->ReadyToFollow);
    // Just longer than the 0.4 s approach, so the tween has completed and set ReadyToFollow again.
    tw.StepSeconds(0.42);
    EXPECT_TRUE(camera->ReadyToFollow);
    // Three seconds are 150 steps that each leave nine tenths of the gap, which brings it far
    // below the 0.01 allowed.
    tw.StepSeconds(3);
    const Vector3 at = camera->transform()->position();
    // The target stands at the origin, so the camera's resting place is the offset itself.
    EXPECT_NEAR(engine::Vec3::Distance(at, camera->MeetingPartnerOffset), 0.f, 0.01f);
    const Vector3 look = camera->transform()->rotation() * engine::Vec3::forward;
    // A dot product above 0.999 between unit vectors means the camera points within about 2.6
    // degrees of the partner.
    EXPECT_GT(glm::dot(look, engine::Vec3::Normalized(partner->transform()->position() - at)),
              0.999f);
    // A value outside the three views follows as the slap view does.
    camera->SwitchToView(static_cast<CameraType>(7));
    tw.StepSeconds(3);
    EXPECT_NEAR(engine::Vec3::Distance(camera->transform()->position(), camera->SlapViewOffset),
                0.f, 0.01f);
}

TEST_F(CameraFollowTest, WithoutATargetItSaysSoOnceAndHoldsStill) {
    engine::testing::ExpectError expected("TargetToFollow is null");
    camera->Initialize();
    tw.StepFrames(5);
    // This asks for the target once more, on top of the five frames of following, and the count
    // below must still be one.
    camera->SwitchToView(CameraType::Normal);
    EXPECT_EQ(camera->transform()->position(), engine::Vec3::zero);
    EXPECT_EQ(tw.log().Count("TargetToFollow is null"), 1);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
