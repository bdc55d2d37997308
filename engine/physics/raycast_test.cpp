/*
 * Casts rays at colliders placed at known depths. The fixture puts a trigger and three solid boxes
 * along the z axis on layers 0, 8 and 9; the tests cast along that row or add objects of their
 * own. Unit-sized shapes have their surfaces 0.5 from the centre, which gives distances such as 5
 * - 0.5 = 4.5. A moved transform has to be synced before queries see it, unless automatic syncing
 * is on.
 */
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

using testing::TestWorld;

// Keeps the order of the hits, so comparing the names checks both which colliders were found and
// how they were sorted.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.gameObject()->name());
    return out;
}

// Along +z from the origin: a trigger at z 3 on layer 0, then solid unit boxes A (z 5, layer 0),
// B (z 10, layer 8) and C (z 15, layer 9).
class RaycastTest : public ::testing::Test {
protected:
    void SetUp() override {
        Box("Trigger", 3, 0)->set_isTrigger(true);
        Box("A", 5, 0);
        Box("B", 10, 8);
        Box("C", 15, 9);
    }
    // The layer goes on the game object, since that is what query masks filter by.
    BoxCollider* Box(const char* name, float z, int layer) {
        auto* box = tw.MakeWith<BoxCollider>(name);
        box->transform()->set_position({0, 0, z});
        box->gameObject()->set_layer(layer);
        return box;
    }
    // Each test gets a new fixture and so a new world, which keeps changed physics settings from
    // leaking into the next test.
    TestWorld tw{0.02};
};

TEST_F(RaycastTest, NearestHitByMaskAndTriggerRule) {
    struct Case {
        int mask;
        QueryTriggerInteraction triggers;
        // Matters only for UseGlobal. The first Ignore and Collide rows set it to the opposite of
        // their own rule to show that it is overridden.
        bool globalHitsTriggers;
        const char* expected;  // nullptr: no hit
    };
    using Q = QueryTriggerInteraction;
    // The mask ~1 drops layer 0, and with it both Trigger and A, which leaves B nearest. 1 << 3
    // selects a layer with no objects, and 0 selects no layer at all.
    const Case cases[] = {
        {Physics::AllLayers, Q::UseGlobal, true, "Trigger"},
        {Physics::AllLayers, Q::UseGlobal, false, "A"},
        {Physics::AllLayers, Q::Ignore, true, "A"},
        {Physics::AllLayers, Q::Collide, false, "Trigger"},
        {~1, Q::Collide, true, "B"},
        {1 << 9, Q::UseGlobal, true, "C"},
        {(1 << 8) | (1 << 9), Q::UseGlobal, true, "B"},
        {1 << 3, Q::Collide, true, nullptr},
        {0, Q::Collide, true, nullptr},
    };
    for (const Case& c : cases) {
        Physics::set_queriesHitTriggers(c.globalHitsTriggers);
        RaycastHit hit;
        bool found = Physics::Raycast(Vec3::zero, Vec3::forward, hit, Mathf::Infinity, c.mask, c.triggers);
        size_t row = static_cast<size_t>(&c - cases);
        // The overload without a hit result must agree with the one that fills it in.
        EXPECT_EQ(Physics::Raycast(Vec3::zero, Vec3::forward, Mathf::Infinity, c.mask, c.triggers), found);
        if (!c.expected) {
            EXPECT_FALSE(found) << "row " << row;
            continue;
        }
        ASSERT_TRUE(found) << "row " << row;
        EXPECT_EQ(hit.gameObject()->name(), c.expected) << "row " << row;
    }
}

TEST_F(RaycastTest, HitDescribesTheNearFace) {
    RaycastHit hit;
    // Ignoring triggers lets the ray pass the box at z 3. A covers z 4.5 to 5.5, so a ray starting
    // at x 0.2 meets its face at (0.2, 0.1, 4.5), and the normal points back along -z.
    ASSERT_TRUE(Physics::Raycast(Ray({0.2f, 0.1f, 0}, Vec3::forward), hit, 100.f, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject()->name(), "A");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 0.2f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
    EXPECT_EQ(hit.rigidbody(), nullptr);
    // Short rays stop before A.
    EXPECT_FALSE(Physics::Raycast(Vec3::zero, Vec3::forward, hit, 4.4f, Physics::AllLayers,
                                  QueryTriggerInteraction::Ignore));
    // A zero vector gives the ray no direction, which has to count as a miss.
    EXPECT_FALSE(Physics::Raycast(Vec3::zero, Vec3::zero, hit));
}

TEST_F(RaycastTest, RaycastAllIsSortedAndFiltered) {
    EXPECT_EQ(Names(Physics::RaycastAll(Vec3::zero, Vec3::forward, Mathf::Infinity, Physics::AllLayers)),
              (std::vector<std::string>{"Trigger", "A", "B", "C"}));
    // Seen from z 20 the order reverses. The mask removes B and the trigger rule removes Trigger.
    EXPECT_EQ(Names(Physics::RaycastAll(Ray({0, 0, 20}, Vec3::back), Mathf::Infinity, ~(1 << 8),
                                        QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"C", "A"}));
    // The near face of B is at 9.5, within the 12 units; that of C is at 14.5, beyond them.
    EXPECT_EQ(Names(Physics::RaycastAll(Vec3::zero, Vec3::forward, 12.f)),
              (std::vector<std::string>{"Trigger", "A", "B"}));
    auto hits = Physics::RaycastAll(Vec3::zero, Vec3::forward);
    // The near faces lie at 2.5, 4.5, 9.5 and 14.5, so the order is strict, with no ties.
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
}

TEST_F(RaycastTest, RayStartingInsideAColliderSkipsIt) {
    RaycastHit hit;
    // The origin is the centre of A, so A is skipped and the next face is B's, at 9.5 - 5 = 4.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, Vec3::forward, hit));
    EXPECT_EQ(hit.gameObject()->name(), "B");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // At z 5.2 the ray is still inside A, so going back it meets only the trigger.
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 5.2f}, Vec3::back)),
              (std::vector<std::string>{"Trigger"}));
}

TEST_F(RaycastTest, MovedTransformsReachQueriesThroughSync) {
    GameObject* a = World::Current()->Find("A");
    RaycastHit hit;
    // Mask 1 selects layer 0, and with triggers ignored A is the only box left to hit.
    ASSERT_TRUE(Physics::Raycast(Vec3::zero, Vec3::forward, hit, 100.f, 1, QueryTriggerInteraction::Ignore));
    // Only the transform moves here. The physics keeps its old pose until SyncTransforms, after
    // which the distance becomes 7 - 0.5 = 6.5.
    a->transform()->set_position({0, 0, 7});
    ASSERT_TRUE(Physics::Raycast(Vec3::zero, Vec3::forward, hit, 100.f, 1, QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << "not synced yet";
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(Vec3::zero, Vec3::forward, hit, 100.f, 1, QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);

    // From here the query itself picks up the move, with no explicit sync: 8 - 0.5 = 7.5.
    Physics::set_autoSyncTransforms(true);
    a->transform()->set_position({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast(Vec3::zero, Vec3::forward, hit, 100.f, 1, QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);

    // A new collider is found where its transform is, even before a step.
    auto* d = tw.MakeWith<SphereCollider>("D");
    d->transform()->set_position({0, 0, 2});
    ASSERT_TRUE(Physics::Raycast(Vec3::zero, Vec3::forward, hit));
    EXPECT_EQ(hit.gameObject(), d->gameObject());
    // The default radius is 0.5, so the sphere starts at 1.5, ahead of the trigger's face at 2.5.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}

TEST_F(RaycastTest, BodiesAndTheirChildColliders) {
    GameObject* body = tw.Make("Body");
    // Stands at x 3, clear of the fixture's row at x 0. The child offsets put Left at z -1 and
    // Right at z 1.
    body->transform()->set_position({3, 0, 0});
    body->AddComponent<Rigidbody>()->set_isKinematic(true);
    GameObject* left = tw.Make("Left", body);
    left->transform()->set_localPosition({0, 0, -1});
    left->AddComponent<SphereCollider>();
    GameObject* right = tw.Make("Right", body);
    right->transform()->set_localPosition({0, 0, 1});
    right->AddComponent<BoxCollider>();
    right->set_layer(8);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 5, 1}, Vec3::down, hit));
    EXPECT_EQ(hit.gameObject(), right);
    // The hit names the child that owns the collider, while rigidbody() finds the body on its
    // parent.
    EXPECT_EQ(hit.rigidbody(), body->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({3, 5, -1}, Vec3::down, hit));
    EXPECT_EQ(hit.gameObject(), left);
    // Child colliders are filtered by their own layer.
    EXPECT_FALSE(Physics::Raycast({3, 5, 1}, Vec3::down, hit, 100.f, 1));
    EXPECT_EQ(Names(Physics::RaycastAll({3, 0, 5}, Vec3::back)),
              (std::vector<std::string>{"Right", "Left"}));

    // Collider::Raycast sees only its own shape.
    auto* sphere = left->GetComponent<SphereCollider>();
    // The sphere's near surface is 5 + 1 - 0.5 = 5.5 away, out of reach of a ray of length 1. The
    // longer ray crosses Right on the way and must ignore it.
    EXPECT_FALSE(sphere->Raycast(Ray({3, 0, 5}, Vec3::back), hit, 1.f));
    ASSERT_TRUE(sphere->Raycast(Ray({3, 0, 5}, Vec3::back), hit, 100.f));
    EXPECT_EQ(hit.gameObject(), left);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
}

TEST_F(RaycastTest, BoundsFollowShapeAndScale) {
    GameObject* go = tw.Make("Scaled");
    go->transform()->set_position({1, 2, 3});
    go->transform()->set_localScale({2, 1, 1});
    auto* box = go->AddComponent<BoxCollider>();
    box->set_center({0.5f, 0, 0});
    // The local centre is scaled along with the box: 1 + 0.5 * 2 = 2.
    EXPECT_EQ(box->bounds().center, Vector3(2, 2, 3));
    EXPECT_EQ(box->bounds().size(), Vector3(2, 1, 1));
    auto* sphere = go->AddComponent<SphereCollider>();
    // A sphere cannot stretch, so the largest scale, 2, doubles its diameter on all three axes.
    EXPECT_EQ(sphere->bounds().size(), Vector3(2, 2, 2));
    // The scale reaches the physics too.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 2, 3}, Vec3::left, hit, 100.f, 1, QueryTriggerInteraction::Ignore));
    // The box spans x 1 to 3 and the sphere only reaches x 2, so the ray from the right meets the
    // box first.
    EXPECT_NEAR(hit.point.x, 3.f, 1e-3f);
}

TEST_F(RaycastTest, EachWorldHasItsOwnBodiesAndSettings) {
    Physics::IgnoreLayerCollision(8, 9);
    Physics::set_gravity({0, -1, 0});
    Physics::set_queriesHitTriggers(false);
    {
        // The new world becomes current on construction, so the static Physics calls below address
        // it and find no colliders and default settings.
        World other;
        EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1)));
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
        EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
        EXPECT_TRUE(Physics::queriesHitTriggers());
        Physics::IgnoreLayerCollision(1, 2);
        // Switching back shows that the two worlds kept separate layer pairs and gravity.
        tw.world().MakeCurrent();
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(1, 2));
        EXPECT_EQ(Physics::gravity(), Vector3(0, -1, 0));
    }
    RaycastHit hit;
    // The fixture's world still answers after the other is destroyed. Its triggers are off, so A
    // is nearest instead of Trigger.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.gameObject()->name(), "A");
}

}  // namespace
}  // namespace engine
