#include "engine/physics/mesh_collider.h"

#include <gtest/gtest.h>

#include "engine/physics/fan_sprite.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_test_kit.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

using testing::PhysicsRecorder;
using testing::TestWorld;

// An officer at the origin facing +Z with a 60 degree cone of radius 3 lying on the floor, one
// unit high; a small kinematic thief moved by its transform.
class FanTriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        officer = tw.Make("Officer");
        GameObject* radar = tw.Make("Radar", officer);
        radar->transform()->set_localEulerAngles({90, 0, 0});
        cone = radar->AddComponent<MeshCollider>();
        cone->set_fan({60.f, 3.f, 1.f, 16});
        cone->set_isTrigger(true);
        coneRec = radar->AddComponent<PhysicsRecorder>();

        thief = tw.Make("Thief");
        thief->AddComponent<SphereCollider>()->set_radius(0.1f);
        thief->AddComponent<Rigidbody>()->set_isKinematic(true);
        thiefRec = thief->AddComponent<PhysicsRecorder>();
    }
    // Whether the thief standing at `at` is reported entering the cone.
    bool EntersAt(const Vector3& at) {
        thief->transform()->set_position({0, 0.5f, -20});
        tw.StepFrame();
        coneRec->events.clear();
        thief->transform()->set_position(at);
        tw.StepFrame();
        return coneRec->Count("TriggerEnter Thief") == 1;
    }
    TestWorld tw{0.02};
    GameObject* officer = nullptr;
    MeshCollider* cone = nullptr;
    PhysicsRecorder* coneRec = nullptr;
    GameObject* thief = nullptr;
    PhysicsRecorder* thiefRec = nullptr;
};

TEST_F(FanTriggerTest, EntersOnlyInsideTheAngleTheRadiusAndTheHeight) {
    struct Case {
        Vector3 at;
        bool enters;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0.5f, 2}, true, "straight ahead"},
        {{0.9f, 0.5f, 2}, true, "inside the angle, 24 degrees off"},
        {{-0.9f, 0.5f, 2}, true, "the other side, 24 degrees off"},
        {{1.5f, 0.5f, 2}, false, "outside the angle, 37 degrees off"},
        {{-1.5f, 0.5f, 2}, false, "outside on the other side"},
        {{0, 0.5f, 3.3f}, false, "beyond the radius"},
        {{0, 0.5f, 2.7f}, true, "just inside the radius"},
        {{0, 0.5f, -0.5f}, false, "behind the officer"},
        {{0, 1.3f, 2}, false, "above the cone"},
        {{0, 0.95f, 2}, true, "touching its top"},
    };
    for (const Case& c : cases) EXPECT_EQ(EntersAt(c.at), c.enters) << c.what;
    // The thief is told too, once.
    EXPECT_EQ(thiefRec->Count("TriggerEnter Radar"), 5);
}

TEST_F(FanTriggerTest, ADisabledConeSeesNothingAndSeesAgainWhenEnabled) {
    cone->set_enabled(false);
    EXPECT_FALSE(EntersAt({0, 0.5f, 2}));
    EXPECT_TRUE(coneRec->events.empty());
    cone->set_enabled(true);
    tw.StepFrame();
    EXPECT_EQ(coneRec->Count("TriggerEnter Thief"), 1);
}

TEST_F(FanTriggerTest, TheConeTurnsWithItsOfficer) {
    thief->transform()->set_position({2, 0.5f, 0});
    tw.StepFrames(2);
    EXPECT_EQ(coneRec->Count("TriggerEnter Thief"), 0);
    officer->transform()->set_eulerAngles({0, 90, 0});  // now facing +X
    tw.StepFrame();
    EXPECT_EQ(coneRec->Changes(), std::vector<std::string>{"TriggerEnter Thief"});
    officer->transform()->set_eulerAngles({0, 180, 0});
    tw.StepFrame();
    EXPECT_EQ(coneRec->Changes(),
              (std::vector<std::string>{"TriggerEnter Thief", "TriggerExit Thief"}));
    // Its bounds follow: facing -Z it lies behind the origin.
    Bounds b = cone->bounds();
    EXPECT_NEAR(b.max().z, 0.f, 1e-4f);
    EXPECT_NEAR(b.min().z, -3.f, 1e-4f);
    EXPECT_NEAR(b.max().y, 1.f, 1e-4f);
}

TEST_F(FanTriggerTest, RaysMeetTheConeWhereTheyAskForTriggers) {
    tw.StepFrame();
    RaycastHit hit;
    // Down the middle toward the officer: the cone's far chord, a hair inside the radius.
    ASSERT_TRUE(Physics::Raycast({0.1f, 0.5f, 10}, {0, 0, -1}, hit, 20.f, Physics::AllLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider.get(), cone);
    EXPECT_NEAR(hit.distance, 7.f, 0.02f);
    EXPECT_NEAR(hit.normal.z, 1.f, 0.01f);
    // From above onto its top.
    ASSERT_TRUE(Physics::Raycast({0.5f, 5, 2}, {0, -1, 0}, hit, 20.f, Physics::AllLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_NEAR(hit.point.y, 1.f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-3f);
    // Past its side, and when triggers are left out.
    EXPECT_FALSE(Physics::Raycast({2, 0.5f, 10}, {0, 0, -1}, 20.f, Physics::AllLayers,
                                  QueryTriggerInteraction::Collide));
    EXPECT_FALSE(Physics::Raycast({0, 0.5f, 10}, {0, 0, -1}, 20.f, Physics::AllLayers,
                                  QueryTriggerInteraction::Ignore));
}

TEST_F(FanTriggerTest, ItsSpriteIsTheSamePolygon) {
    auto* renderer = cone->gameObject()->AddComponent<SpriteRenderer>();
    auto* fan = cone->gameObject()->AddComponent<FanSprite>();
    fan->resolution = 64;
    fan->Refresh();
    ASSERT_NE(renderer->sprite(), nullptr);
    Sprite* s = renderer->sprite();
    EXPECT_NEAR(s->worldSize().x, 6.f, 1e-4f);
    EXPECT_NEAR(s->worldSize().y, 3.f, 1e-4f);
    EXPECT_EQ(s->pivot(), Vector2(0.5f, 0.f));
    // Every pixel that is fully opaque or fully clear agrees with the trigger's own test.
    Texture* t = s->texture();
    const float ppu = s->pixelsPerUnit();
    int opaque = 0;
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x) {
            uint8_t a = t->GetPixel32(x, y).a;
            Vector2 centre((x + 0.5f) / ppu - 3.f, (y + 0.5f) / ppu);
            if (a == 255) {
                ++opaque;
                EXPECT_TRUE(cone->fan().CoversXY(centre)) << x << "," << y;
            } else if (a == 0) {
                EXPECT_FALSE(cone->fan().CoversXY(centre)) << x << "," << y;
            }
        }
    // About a sixth of the disc's half: pi r^2 / 6 over the sprite's 6 x 3.
    EXPECT_NEAR(opaque / float(t->width() * t->height()), Mathf::PI * 9.f / 6.f / 18.f, 0.04f);
    // A new shape is drawn again.
    cone->set_fan({90.f, 2.f, 1.f, 16});
    fan->Refresh();
    EXPECT_NEAR(renderer->sprite()->worldSize().x, 4.f, 1e-4f);
}

}  // namespace
}  // namespace engine
