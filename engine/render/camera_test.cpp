/*
 * Checks the camera's conversions between world, viewport and screen space, its rays, culling
 * mask, camera list and render counting. The fixture supplies a fresh test world with one untagged
 * camera, and a parameterised suite repeats the round trips for four poses with a camera of its
 * own. Expected values come from simple geometry, such as a 90 degree view or a 64 x 32 target, so
 * they can be worked out by hand.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/layer_mask.h"
#include "engine/core/transform.h"
#include "engine/render/screen.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

// The tolerance applies to each component separately, not to the distance between the points.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public ::testing::Test {
protected:
    // The world must stay declared before the camera: members initialise in declaration order, and
    // cam's initialiser already uses tw.
    testing::TestWorld tw;
    Camera* cam = tw.MakeWith<Camera>("Main Camera");
};

TEST_F(CameraTest, IdentityCameraLooksAlongPlusZWithYUp) {
    ExpectNear(cam->WorldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10});
    // Right of the axis is right on screen, above is up (origin bottom-left).
    Vector3 right = cam->WorldToScreenPoint({1, 0, 10});
    Vector3 up = cam->WorldToScreenPoint({0, 1, 10});
    EXPECT_GT(right.x, Screen::width() / 2.f);
    EXPECT_GT(up.y, Screen::height() / 2.f);
    // A point behind the camera reports a negative depth.
    EXPECT_LT(cam->WorldToViewportPoint({0, 0, -5}).z, 0);
}

TEST_F(CameraTest, PerspectiveEdgesFollowFieldOfView) {
    cam->fieldOfView = 90.f;  // at depth d the view spans y in [-d, d]
    // Half of 90 degrees has a tangent of 1, so at depth 4 the top edge lies at y = 4, which is
    // viewport y = 1. At depth 2 the bottom-left corner is 2 down and 2 * aspect to the left.
    ExpectNear(cam->WorldToViewportPoint({0, 4, 4}), {0.5f, 1.f, 4});
    float aspect = float(Screen::width()) / Screen::height();
    ExpectNear(cam->ViewportToWorldPoint({0, 0, 2}), {-2 * aspect, -2, 2});
}

TEST_F(CameraTest, OrthographicIgnoresDepth) {
    cam->orthographic = true;
    cam->orthographicSize = 3.f;
    // With a half height of 3, y = 3 is the top edge at depth 1 and at depth 50 alike; only the
    // returned z differs.
    ExpectNear(cam->WorldToViewportPoint({0, 3, 1}), {0.5f, 1.f, 1});
    ExpectNear(cam->WorldToViewportPoint({0, 3, 50}), {0.5f, 1.f, 50});
    Ray ray = cam->ScreenPointToRay({10, 20, 0});
    ExpectNear(ray.direction, Vec3::forward);
}

struct Pose {
    const char* name;
    bool orthographic;
    Vector3 position;
    Vector3 euler;
};

class CameraRoundTrip : public ::testing::TestWithParam<Pose> {
protected:
    testing::TestWorld tw;
};

TEST_P(CameraRoundTrip, WorldScreenViewportAndRay) {
    const Pose& p = GetParam();
    Camera* cam = tw.MakeWith<Camera>("cam");
    cam->orthographic = p.orthographic;
    cam->orthographicSize = 4.f;
    cam->fieldOfView = 50.f;
    cam->transform()->set_position(p.position);
    cam->transform()->set_eulerAngles(p.euler);

    const Vector3 forward = cam->transform()->forward();
    const Vector3 right = cam->transform()->right();
    const Vector3 up = cam->transform()->up();
    // The offsets use the camera's own axes, so each pose sees the same depths of 10, 3 and 25,
    // all in front of the camera, where the conversions can be inverted.
    const Vector3 points[] = {
        p.position + forward * 10.f,
        p.position + forward * 3.f + right * 1.f - up * 0.5f,
        p.position + forward * 25.f - right * 6.f + up * 4.f,
    };
    for (const Vector3& w : points) {
        SCOPED_TRACE(::testing::Message() << p.name << " point " << w.x << "," << w.y << "," << w.z);
        Vector3 s = cam->WorldToScreenPoint(w);
        ExpectNear(cam->ScreenToWorldPoint(s), w);
        Vector3 v = cam->WorldToViewportPoint(w);
        ExpectNear(cam->ViewportToWorldPoint(v), w);
        ExpectNear(cam->ViewportToScreenPoint(v), s);
        ExpectNear(cam->ScreenToViewportPoint(s), v);
        // The ray through the point's screen position passes through the point.
        Ray ray = cam->ScreenPointToRay(s);
        // Projects the point onto the unit direction. If the ray misses the point, GetPoint
        // returns the nearest place on its line and the comparison shows the gap.
        float along = glm::dot(w - ray.origin, ray.direction);
        ExpectNear(ray.GetPoint(along), w, 2e-3f);
        EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CameraRoundTrip,
    ::testing::Values(Pose{"perspective identity", false, {0, 0, 0}, {0, 0, 0}},
                      Pose{"perspective turned", false, {3, 5, -8}, {30, 45, 10}},
                      Pose{"orthographic identity", true, {0, 0, 0}, {0, 0, 0}},
                      Pose{"orthographic turned", true, {-2, 7, 1}, {60, 200, 0}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "orthographic turned"
        // becomes "orthographic_turned".
        std::string n = info.param.name;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST_F(CameraTest, TargetTextureSetsThePixelSpace) {
    RenderTexture rt(64, 32);
    cam->set_targetTexture(&rt);
    EXPECT_EQ(cam->pixelWidth(), 64);
    EXPECT_EQ(cam->pixelHeight(), 32);
    // A point on the axis lands in the middle of the 64 x 32 target, at (32, 16), and keeps its
    // depth of 5.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {32, 16, 5});
    cam->set_targetTexture(nullptr);
    EXPECT_EQ(cam->pixelWidth(), Screen::width());
}

TEST_F(CameraTest, CullingMaskByLayer) {
    const int ui = LayerMask::NameToLayer("UI");
    EXPECT_EQ(ui, 5);
    EXPECT_TRUE(cam->Sees(ui));
    cam->cullingMask &= ~LayerMask::GetMask({"UI"});
    EXPECT_FALSE(cam->Sees(ui));
    EXPECT_TRUE(cam->Sees(0));
    // Default is bit 0 and UI is bit 5, giving 1 + 32 = 33; the unknown name adds no bit.
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "no such layer"}), 1 | (1 << 5));
}

TEST_F(CameraTest, AllCamerasInDepthOrderAndMainByTag) {
    Camera* front = tw.MakeWith<Camera>("front");
    Camera* back = tw.MakeWith<Camera>("back");
    front->depth = 5;
    back->depth = -1;
    // Sorted by depth -1, 0 and 5, not by creation. The fixture's camera is named "Main Camera"
    // but has no tag, so main() finds nothing.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{back, cam, front}));
    EXPECT_EQ(Camera::main(), nullptr);

    front->gameObject()->set_tag("MainCamera");
    EXPECT_EQ(Camera::main(), front);
    // Disabling the component and deactivating the object both take a camera off the list, which
    // leaves only the fixture's.
    front->set_enabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    back->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{cam});
}

TEST_F(CameraTest, RenderWithoutBackendCountsOnly) {
    RenderTexture rt(8, 8);
    cam->Render();  // no target: nothing happens
    cam->set_targetTexture(&rt);
    cam->Render();
    // Only the second call had a target, so the count is 1.
    EXPECT_EQ(rt.renderCount(), 1);
}

}  // namespace
}  // namespace engine
