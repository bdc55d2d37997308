/*
 * Checks which contact events bodies, triggers and static colliders receive, and how bodies move
 * as a result. The tests build a small scene, step the world, and compare the names a
 * PhysicsRecorder noted with the expected ones, often from both sides of a contact. Changes() is
 * used for enters and exits alone, while `events` and Count() also cover the stays.
 */
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_test_kit.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

using testing::PhysicsRecorder;
using testing::TestWorld;
using Events = std::vector<std::string>;

// A wide box whose top face is at y = 0.
BoxCollider* MakeGround(TestWorld& tw, const std::string& name = "Ground") {
    auto* box = tw.MakeWith<BoxCollider>(name);
    box->set_size({20, 1, 20});
    // The box is 1 high, so its centre goes half of that below zero.
    box->transform()->set_position({0, -0.5f, 0});
    return box;
}

// Plain pointers to one object and its parts, good only as long as that object lives.
struct Ball {
    GameObject* go;
    Rigidbody* rb;
    SphereCollider* collider;
    PhysicsRecorder* rec;
};

// The sphere keeps its default radius, which the tests below rely on when they expect it to rest
// with its centre at 0.5.
Ball MakeBall(TestWorld& tw, const Vector3& at, float bounciness = 0.f) {
    Ball b;
    b.go = tw.Make("Ball");
    b.go->transform()->set_position(at);
    b.collider = b.go->AddComponent<SphereCollider>();
    b.collider->set_material({0.6f, 0.6f, bounciness});
    b.rb = b.go->AddComponent<Rigidbody>();
    b.rec = b.go->AddComponent<PhysicsRecorder>();
    return b;
}

class ContactsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no objects carry over from one to the
    // next.
    TestWorld tw{0.02};
};

TEST_F(ContactsTest, FallingBodyEntersOnceRestsAndExitsOnceWhenLifted) {
    auto* ground = MakeGround(tw);
    auto* groundRec = ground->gameObject()->AddComponent<PhysicsRecorder>();
    Ball ball = MakeBall(tw, {0, 2, 0});

    // The ball's centre drops from 2 to 0.5, and the rest of the two seconds is spent lying on the
    // ground. A contact that flickered while at rest would add further enters and exits below.
    tw.StepSeconds(2.0);
    EXPECT_NEAR(ball.go->transform()->position().y, 0.5f, 0.03f);
    EXPECT_EQ(ball.rec->Changes(), Events{"CollisionEnter Ground"});
    EXPECT_EQ(groundRec->Changes(), Events{"CollisionEnter Ball"});
    EXPECT_GT(ball.rec->Count("CollisionStay Ground"), 20);

    // Seen from the ball: the ground pushes up, and met it falling at about sqrt(2 g h).
    const Collision& hit = ball.rec->collisionEnters.at(0);
    EXPECT_EQ(hit.gameObject(), ground->gameObject());
    EXPECT_EQ(hit.rigidbody.get(), nullptr);
    ASSERT_GT(hit.contactCount(), 0);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.f, 0.01f);
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.f, 0.05f);
    // The fall is 1.5 units, so the speed is sqrt(2 * 9.81 * 1.5), about 5.42. The sign is
    // positive because it is the ground's velocity, 0, minus the ball's, -5.42.
    EXPECT_NEAR(hit.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.5f), 0.5f);
    // Seen from the ground the same contact points the other way.
    const Collision& seen = groundRec->collisionEnters.at(0);
    EXPECT_EQ(seen.gameObject(), ball.go);
    EXPECT_EQ(seen.rigidbody.get(), ball.rb);
    EXPECT_NEAR(seen.GetContact(0).normal.y, -1.f, 0.01f);
    EXPECT_NEAR(seen.relativeVelocity.y, -hit.relativeVelocity.y, 1e-4f);

    // Emptied so that the checks below see only what happens after the jump.
    ball.rec->events.clear();
    groundRec->events.clear();
    // Moving the transform pulls the ball off the ground at once. The next check compares
    // `events`, so a stay reported beside the exit would fail it.
    ball.go->transform()->set_position({0, 3, 0});
    tw.StepFrame();
    EXPECT_EQ(ball.rec->events, Events{"CollisionExit Ground"});
    EXPECT_EQ(groundRec->events, Events{"CollisionExit Ball"});
    // Five frames are too few to fall the 2.5 units back to the ground, so no second enter may
    // show up.
    tw.StepFrames(5);
    EXPECT_EQ(ball.rec->Changes(), Events{"CollisionExit Ground"});
}

TEST_F(ContactsTest, BouncingBodyReportsOneEnterAndOneExitPerBounce) {
    auto* ground = MakeGround(tw);
    // Bounciness is averaged between the two colliders, so both get 0.9 to make the contact's
    // value 0.9 as well.
    ground->set_material({0.6f, 0.6f, 0.9f});
    Ball ball = MakeBall(tw, {0, 3, 0}, 0.9f);

    float highestAfterFirstBounce = 0.f;
    for (int i = 0; i < 150; ++i) {
        tw.StepFrame();
        // Heights count only after the first exit; otherwise the starting height of 3 would pass
        // the check without any bounce.
        if (ball.rec->Count("CollisionExit Ground") >= 1)
            highestAfterFirstBounce = std::max(highestAfterFirstBounce, ball.go->transform()->position().y);
    }
    auto changes = ball.rec->Changes();
    // Two bounces make four entries: enter, exit, enter, exit. The loop then expects enters at
    // even indices and exits at odd ones.
    ASSERT_GE(changes.size(), 4u) << "expected at least two bounces";
    for (size_t i = 0; i < changes.size(); ++i)
        EXPECT_EQ(changes[i], i % 2 == 0 ? "CollisionEnter Ground" : "CollisionExit Ground") << i;
    EXPECT_GT(highestAfterFirstBounce, 1.5f) << "it bounced off";
}

TEST_F(ContactsTest, TransformMovedTriggerEntersAndLeavesStaticTrigger) {
    auto* zone = tw.MakeWith<BoxCollider>("Zone");
    zone->set_size({2, 2, 2});
    zone->set_isTrigger(true);
    auto* zoneRec = zone->gameObject()->AddComponent<PhysicsRecorder>();

    GameObject* mover = tw.Make("Mover");
    auto* box = mover->AddComponent<BoxCollider>();
    box->set_isTrigger(true);
    // One side needs a rigidbody, since two static triggers do not report each other (see the
    // table in WhoMeetsWhom).
    mover->AddComponent<Rigidbody>()->set_isKinematic(true);
    auto* moverRec = mover->AddComponent<PhysicsRecorder>();

    // Overlap while |x| < 1.5; the steps avoid landing exactly on a face.
    std::vector<std::pair<float, std::string>> changes;
    for (int k = 0; k <= 34; ++k) {
        // The half sizes 1 and 0.5 add up to the 1.5 limit. The first position inside is k = 12, x
        // = -1.4, and the first one past it is k = 22, x = 1.6.
        float x = -5.f + 0.3f * k;
        mover->transform()->set_position({x, 0.2f, 0});
        // The count before the step separates the new entries, so each can be stored with the x
        // that caused it.
        size_t before = moverRec->Changes().size();
        tw.StepFrame();
        auto now = moverRec->Changes();
        for (size_t i = before; i < now.size(); ++i) changes.push_back({x, now[i]});
    }
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].second, "TriggerEnter Zone");
    EXPECT_NEAR(changes[0].first, -1.4f, 1e-4f);
    EXPECT_EQ(changes[1].second, "TriggerExit Zone");
    EXPECT_NEAR(changes[1].first, 1.6f, 1e-4f);
    EXPECT_EQ(zoneRec->Changes(), (Events{"TriggerEnter Mover", "TriggerExit Mover"}));
    // Stays for every step inside: x = -1.1 ... 1.3.
    EXPECT_EQ(zoneRec->Count("TriggerStay Mover"), 9);
}

TEST(ContactRules, WhoMeetsWhom) {
    // Each row: the two objects and what the first one hears. Both overlap at the origin.
    enum Kind { Static, StaticTrigger, Kinematic, KinematicTrigger, Dynamic, DynamicTrigger };
    struct Case {
        Kind a, b;
        const char* heard;  // "" for nothing
    };
    // The rows follow two rules. A pair with a trigger reports when at least one side has a
    // rigidbody, kinematic or dynamic. A pair of solid colliders reports only when at least one
    // side is dynamic.
    const Case cases[] = {
        {StaticTrigger, Static, ""},
        {StaticTrigger, StaticTrigger, ""},
        {StaticTrigger, Kinematic, "TriggerEnter B"},
        {Static, KinematicTrigger, "TriggerEnter B"},
        {KinematicTrigger, KinematicTrigger, "TriggerEnter B"},
        {Static, Kinematic, ""},
        {Kinematic, Kinematic, ""},
        {Static, Dynamic, "CollisionEnter B"},
        {Kinematic, Dynamic, "CollisionEnter B"},
        {StaticTrigger, Dynamic, "TriggerEnter B"},
        {Static, DynamicTrigger, "TriggerEnter B"},
    };
    for (const Case& c : cases) {
        TestWorld w(0.02);
        // Without gravity the dynamic bodies do not fall away from the overlap.
        Physics::set_gravity({0, 0, 0});
        auto make = [&](Kind k, const char* name, float x) {
            GameObject* go = w.Make(name);
            go->transform()->set_position({x, 0, 0});
            auto* col = go->AddComponent<BoxCollider>();
            col->set_isTrigger(k == StaticTrigger || k == KinematicTrigger || k == DynamicTrigger);
            if (k == Kinematic || k == KinematicTrigger) go->AddComponent<Rigidbody>()->set_isKinematic(true);
            if (k == Dynamic || k == DynamicTrigger) go->AddComponent<Rigidbody>();
            return go->AddComponent<PhysicsRecorder>();
        };
        auto* a = make(c.a, "A", 0.f);
        // Unit boxes 0.5 apart overlap by half their width.
        make(c.b, "B", 0.5f);
        w.StepFrames(2);
        Events expected;
        if (*c.heard) expected.push_back(c.heard);
        // `c` is a reference into the array, so the subtraction gives the row's index for the
        // failure message.
        EXPECT_EQ(a->Changes(), expected) << "case " << (&c - cases);
    }
}

TEST_F(ContactsTest, DisabledColliderIsInvisibleAndReportsEnterAgainWhenReenabled) {
    auto* zone = tw.MakeWith<BoxCollider>("Zone");
    zone->set_size({4, 4, 4});
    zone->set_isTrigger(true);
    auto* zoneRec = zone->gameObject()->AddComponent<PhysicsRecorder>();

    GameObject* body = tw.Make("Body");
    body->transform()->set_position({0, 0, 0});
    auto* box = body->AddComponent<BoxCollider>();
    body->AddComponent<Rigidbody>()->set_isKinematic(true);
    auto* bodyRec = body->AddComponent<PhysicsRecorder>();

    tw.StepFrame();
    ASSERT_EQ(zoneRec->Changes(), Events{"TriggerEnter Body"});
    RaycastHit hit;
    // The ray starts above the zone and has to pass through it. Ignoring triggers lets it reach
    // the solid box inside.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down, hit, 100.f, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject(), body);

    zoneRec->events.clear();
    bodyRec->events.clear();
    box->set_enabled(false);
    tw.StepFrames(3);
    EXPECT_TRUE(zoneRec->events.empty()) << "no exit and no stay while disabled";
    EXPECT_TRUE(bodyRec->events.empty());
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vec3::down, hit, 100.f, Physics::AllLayers,
                                  QueryTriggerInteraction::Ignore));
    // A disabled collider gives default bounds, whose size is zero.
    EXPECT_EQ(box->bounds().size(), Vector3(0));

    // The body has not moved, yet both sides must hear a new enter, because disabling ended the
    // old contact.
    box->set_enabled(true);
    tw.StepFrame();
    EXPECT_EQ(zoneRec->Changes(), Events{"TriggerEnter Body"});
    EXPECT_EQ(bodyRec->Changes(), Events{"TriggerEnter Zone"});
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down, hit, 100.f, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore));

    // Deactivating the object and destroying it end the contact silently too.
    zoneRec->events.clear();
    body->SetActive(false);
    tw.StepFrames(2);
    EXPECT_EQ(zoneRec->events, Events{});
    body->SetActive(true);
    tw.StepFrame();
    EXPECT_EQ(zoneRec->Changes(), Events{"TriggerEnter Body"});
    zoneRec->events.clear();
    Destroy(body);  // at the end of this frame, after its step
    tw.StepFrames(2);
    // Changes() is compared here and not `events`, because the body still takes part in the step
    // of the frame that destroys it and may leave a stay.
    EXPECT_EQ(zoneRec->Changes(), Events{});
}

TEST_F(ContactsTest, IgnoredLayersPassThrough) {
    Physics::IgnoreLayerCollision(8, 9);
    // The pair was set as (8, 9) and is read as (9, 8), so the order of the layers must not
    // matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    auto* ground = MakeGround(tw);
    ground->gameObject()->set_layer(9);
    Ball ball = MakeBall(tw, {0, 1, 0});
    ball.go->set_layer(8);
    tw.StepSeconds(1.0);
    // In one second of free fall the ball drops about 4.9 units, from 1 to well below the ground.
    EXPECT_LT(ball.go->transform()->position().y, -1.f);
    EXPECT_TRUE(ball.rec->events.empty());

    // Turning the pair back on while they overlap makes them meet again.
    Physics::IgnoreLayerCollision(8, 9, false);
    // At 0.45 a ball of radius 0.5 sinks 0.05 into the ground. Its speed from the long fall is
    // cleared so that it is only pushed out, not driven through.
    ball.go->transform()->set_position({0, 0.45f, 0});
    ball.rb->set_velocity(Vector3(0));
    tw.StepSeconds(0.5);
    EXPECT_EQ(ball.rec->Changes(), Events{"CollisionEnter Ground"});
    EXPECT_NEAR(ball.go->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(ContactsTest, CallbacksReachTheBodysObjectForChildColliders) {
    MakeGround(tw);
    GameObject* root = tw.Make("Crate");
    root->transform()->set_position({0, 1, 0});
    root->AddComponent<Rigidbody>();
    auto* rootRec = root->AddComponent<PhysicsRecorder>();
    GameObject* child = tw.Make("Bottom", root);
    child->transform()->set_localPosition({0, -0.25f, 0});
    // The box is 0.5 high and centred 0.25 below the root, so its bottom is 0.5 below the root.
    // That is the root's height at rest.
    child->AddComponent<BoxCollider>()->set_size({1, 0.5f, 1});
    auto* childRec = child->AddComponent<PhysicsRecorder>();
    EXPECT_EQ(child->GetComponent<BoxCollider>()->attachedRigidbody(), root->GetComponent<Rigidbody>());

    tw.StepSeconds(1.5);
    // One contact is heard in both places: on the child that holds the collider and on the root
    // that holds the body.
    EXPECT_EQ(childRec->Changes(), Events{"CollisionEnter Ground"});
    EXPECT_EQ(rootRec->Changes(), Events{"CollisionEnter Ground"});
    // The crate's bottom rests on the ground.
    EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.03f);
}

TEST_F(ContactsTest, ContactsNameTheChildCollidersThatTouch) {
    MakeGround(tw);
    // Two bodies of two child colliders each, kept upright; only Low, High and CrateLeft touch.
    auto body = [&](const char* name, const Vector3& at, const char* first, const Vector3& firstAt,
                    const char* second, const Vector3& secondAt) {
        GameObject* root = tw.Make(name);
        root->transform()->set_position(at);
        // The crate's two boxes hang unevenly over its support, so it would tip over if it could
        // rotate.
        root->AddComponent<Rigidbody>()->set_constraints(RigidbodyConstraints::FreezeRotation |
                                                         RigidbodyConstraints::FreezePositionX |
                                                         RigidbodyConstraints::FreezePositionZ);
        std::vector<PhysicsRecorder*> recs;
        for (auto [n, p] : {std::pair{first, firstAt}, std::pair{second, secondAt}}) {
            GameObject* child = tw.Make(n, root);
            child->transform()->set_localPosition(p);
            child->AddComponent<BoxCollider>();
            recs.push_back(child->AddComponent<PhysicsRecorder>());
        }
        return recs;
    };
    auto dumbbell = body("Dumbbell", {0, 1.5f, 0}, "Low", {0, -1, 0}, "High", {0, 1, 0});
    // CrateLeft ends up at x = 0.1, above High, and CrateRight at x = 2.1, which spans 1.6 to 2.6
    // and misses High's -0.5 to 0.5.
    auto crate = body("Crate", {0.6f, 5, 0}, "CrateLeft", {-0.5f, 0, 0}, "CrateRight", {1.5f, 0, 0});
    tw.StepSeconds(2.0);
    EXPECT_EQ(dumbbell[0]->Changes(), Events{"CollisionEnter Ground"});
    EXPECT_EQ(dumbbell[1]->Changes(), Events{"CollisionEnter CrateLeft"});
    EXPECT_EQ(crate[0]->Changes(), Events{"CollisionEnter High"});
    EXPECT_EQ(crate[1]->Changes(), Events{});
    // High's centre rests at 2.5 and its top at 3, so the crate's centre stops at 3.5.
    EXPECT_NEAR(World::Current()->Find("Crate")->transform()->position().y, 3.5f, 0.05f);
}

TEST_F(ContactsTest, DestroyingTheOtherObjectInsideACallbackIsSafe) {
    struct Eater : Script {
        void OnTriggerEnter(Collider* other) override { DestroyImmediate(other->gameObject()); }
    };
    auto* zone = tw.MakeWith<BoxCollider>("Mouth");
    zone->set_isTrigger(true);
    zone->gameObject()->AddComponent<Eater>();
    // The recorder shares the object with Eater, so it hears of the same contacts, whose other
    // object may already be gone by then.
    zone->gameObject()->AddComponent<PhysicsRecorder>();
    MakeBall(tw, {0, 0, 0});
    MakeBall(tw, {0.2f, 0, 0});
    tw.StepFrames(3);
    // Both balls have the same name, so finding none proves that both were destroyed, although
    // they overlapped the zone in the same step.
    EXPECT_EQ(World::Current()->Find("Ball"), nullptr);
}

TEST_F(ContactsTest, CapsuleAndConstraints) {
    MakeGround(tw);
    GameObject* go = tw.Make("Pill");
    go->transform()->set_position({0, 2, 0});
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->set_radius(0.25f);
    capsule->set_height(2.f);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->set_constraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX);
    // Left free, this speed would carry the capsule about 4.5 units along x in 1.5 seconds.
    rb->set_velocity({3, 0, 0});
    tw.StepSeconds(1.5);
    // Standing on its end, neither tipped over nor moved sideways.
    EXPECT_NEAR(go->transform()->position().y, 1.f, 0.03f);
    EXPECT_NEAR(go->transform()->position().x, 0.f, 1e-4f);
    EXPECT_NEAR(Quat::Angle(go->transform()->rotation(), Quat::identity), 0.f, 0.01f);
}

TEST_F(ContactsTest, AForceAddedRightAfterUnfreezingMovesTheBody) {
    // Held still, then let go and pushed in the same frame, as a thrown object is.
    struct Case {
        const char* name;
        ForceMode mode;
        Vector3 push;
    };
    // Both pushes should give the same speed on a mass of 1: a force of 500 over a 0.02 second
    // step is 10, equal to the impulse.
    const Case cases[] = {
        {"force over the next step", ForceMode::Force, {0, 0, 500}},
        {"impulse", ForceMode::Impulse, {0, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = tw.Make("Dart");
        go->AddComponent<SphereCollider>()->set_radius(0.05f);
        auto* rb = go->AddComponent<Rigidbody>();
        // Gravity is off so that the push is the only thing that changes the velocity.
        rb->set_useGravity(false);
        rb->set_constraints(RigidbodyConstraints::FreezeAll);
        tw.StepFrames(3);
        // No step runs between this line and the push, so the push must already see the body as
        // free.
        rb->set_constraints(RigidbodyConstraints::None);
        rb->AddForce(c.push, c.mode);
        tw.StepFrames(5);
        EXPECT_NEAR(rb->velocity().z, 10.f, 1e-3f);
        // Five steps of 0.02 seconds at speed 10 cover about one unit, so 0.3 leaves a wide
        // margin.
        EXPECT_GT(go->transform()->position().z, 0.3f);
        // Frozen again, the same push is filtered out.
        rb->set_constraints(RigidbodyConstraints::FreezeAll);
        rb->AddForce(c.push, c.mode);
        const float z = go->transform()->position().z;
        tw.StepFrames(3);
        EXPECT_FLOAT_EQ(go->transform()->position().z, z);
        // The cases share one world and start at the same place. Destroy takes effect at the end
        // of a frame, so one more step clears this dart before the next is made.
        Destroy(go);
        tw.StepFrame();
    }
}

TEST_F(ContactsTest, KinematicMovePositionSweepsAndPushes) {
    MakeGround(tw);
    GameObject* pusher = tw.Make("Pusher");
    pusher->transform()->set_position({-2, 0.5f, 0});
    pusher->AddComponent<BoxCollider>();
    auto* rb = pusher->AddComponent<Rigidbody>();
    rb->set_isKinematic(true);
    Ball ball = MakeBall(tw, {0, 0.5f, 0});
    // Lets the ball settle on the ground before the pusher starts.
    tw.StepFrames(5);
    for (int i = 0; i < 50; ++i) {
        // The target is worked out from the body's current position, so each move needs its own
        // step to add up: 50 moves of 0.05 go from -2 to 0.5.
        rb->MovePosition(rb->position() + Vector3(0.05f, 0, 0));
        tw.StepFrame();
    }
    EXPECT_NEAR(pusher->transform()->position().x, 0.5f, 1e-3f);
    // The pusher's front face ends at x = 1, so a ball still near its start at 0 would mean the
    // pusher went through it.
    EXPECT_GT(ball.go->transform()->position().x, 0.9f);
    EXPECT_EQ(ball.rec->Count("CollisionEnter Pusher"), 1);
}

}  // namespace
}  // namespace engine
