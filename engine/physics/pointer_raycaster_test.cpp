/*
 * Checks the installed raycaster end to end: a camera looks at two boxes, one behind the other,
 * and the event system must return the nearer, then the farther once the nearer one's layer is
 * masked out.
 */
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/pointer_raycaster.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/testing/test_world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/physics_raycaster.h"

namespace engine {
namespace {

TEST(PointerRaycaster, EventSystemFindsCollidersThroughThePhysics) {
    testing::TestWorld tw;
    Screen::SetSize(450, 800);
    GameObject* cam = tw.Make("Main Camera");
    cam->set_tag("MainCamera");
    cam->AddComponent<Camera>();
    cam->AddComponent<PhysicsRaycaster>();
    auto* near = tw.MakeWith<BoxCollider>("Near");
    near->transform()->set_position({0, 0, 5});
    auto* far = tw.MakeWith<BoxCollider>("Far");
    far->transform()->set_position({0, 0, 9});
    far->set_size({5, 5, 1});

    InstallPhysicsPointerRaycaster();
    // The middle of the 450 by 800 screen, so the ray runs straight down the z axis.
    RaycastResult r = EventSystem::current()->Raycast({225, 400});
    EXPECT_EQ(r.gameObject.get(), near->gameObject());
    // Near's front face lies at 5 - 0.5 = 4.5.
    EXPECT_NEAR(r.worldPosition.z, 4.5f, 1e-3f);
    EXPECT_NEAR(r.worldNormal.z, -1.f, 1e-3f);
    // The camera's mask limits the layers.
    near->gameObject()->set_layer(8);
    cam->GetComponent<Camera>()->cullingMask = ~(1 << 8);
    EXPECT_EQ(EventSystem::current()->Raycast({225, 400}).gameObject.get(), far->gameObject());
    // The hook is process-wide and would otherwise stay in place for later tests.
    UninstallPhysicsPointerRaycaster();
}

}  // namespace
}  // namespace engine
