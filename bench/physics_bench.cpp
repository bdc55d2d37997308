// One fixed step of a busy scene, and a batch of ray casts against it.
//
// The scene: a walled arena of 450 static colliders (floor, walls, and pillars, obstacles and
// triggers of all three shapes) and 50 bouncing bodies that never come to rest (no gravity, fully
// elastic, no friction), so every step has live contacts. Targets: under 2 ms per step, and under
// 2 ms per 1,000 ray casts.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/test_world.h"

namespace {

using namespace engine;

// Includes the six walls, so BuildScene adds 444 obstacles, 148 of each shape.
constexpr int kStatic = 450;
constexpr int kMoving = 50;
constexpr float kHalf = 20.f;  // arena half width

const PhysicMaterial kBouncy{0.f, 0.f, 1.f};

// Fills the world from the caller's generator. The draws are made in a fixed order, so a given
// seed repeats the same scene with the same standard library; adding or moving a draw changes
// everything placed after it.
void BuildScene(testing::TestWorld& tw, std::mt19937& rng) {
    Physics::set_gravity({0, 0, 0});
    int made = 0;
    auto wall = [&](const Vector3& at, const Vector3& size) {
        auto* b = tw.MakeWith<BoxCollider>("Wall");
        b->transform()->set_position(at);
        b->set_size(size);
        b->set_material(kBouncy);
        ++made;
    };
    // The slabs are 1 thick and centred half a unit outside the arena, so their inner faces lie at
    // y = 0 and 6 and at x and z = -20 and 20.
    wall({0, -0.5f, 0}, {2 * kHalf, 1, 2 * kHalf});
    wall({0, 6.5f, 0}, {2 * kHalf, 1, 2 * kHalf});
    wall({kHalf + 0.5f, 3, 0}, {1, 6, 2 * kHalf});
    wall({-kHalf - 0.5f, 3, 0}, {1, 6, 2 * kHalf});
    wall({0, 3, kHalf + 0.5f}, {2 * kHalf, 6, 1});
    wall({0, 3, -kHalf - 0.5f}, {2 * kHalf, 6, 1});
    // Centres keep 1 unit from the side walls and 0.5 from floor and ceiling. Obstacles are not
    // kept apart and may overlap.
    std::uniform_real_distribution<float> xz(-kHalf + 1, kHalf - 1), y(0.5f, 5.5f), s(0.3f, 0.8f);
    for (int i = 0; made < kStatic; ++i, ++made) {
        GameObject* go = tw.Make("Obstacle");
        go->transform()->set_position({xz(rng), y(rng), xz(rng)});
        Collider* c = nullptr;
        switch (i % 3) {
            case 0: {
                auto* b = go->AddComponent<BoxCollider>();
                // s is a half size, as the sphere's radius is: 0.3 to 0.8 gives edges of 0.6 to
                // 1.6.
                b->set_size(Vector3(s(rng) * 2));
                c = b;
                break;
            }
            case 1: {
                auto* sp = go->AddComponent<SphereCollider>();
                sp->set_radius(s(rng));
                c = sp;
                break;
            }
            default: {
                auto* cap = go->AddComponent<CapsuleCollider>();
                cap->set_radius(s(rng) * 0.5f);
                cap->set_height(3.f);
                c = cap;
                break;
            }
        }
        c->set_material(kBouncy);
        // i = 0, 10, ..., 440 makes 45 triggers. As 10 and 3 share no factor, they fall on all
        // three shapes in turn.
        if (i % 10 == 0) c->set_isTrigger(true);
    }
    std::uniform_real_distribution<float> v(-8.f, 8.f);
    for (int i = 0; i < kMoving; ++i) {
        GameObject* go = tw.Make("Ball");
        go->transform()->set_position({xz(rng), y(rng), xz(rng)});
        go->AddComponent<SphereCollider>()->set_material(kBouncy);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->set_angularDrag(0.f);
        // Vertical speed is at most 2.4 against 8 along x and z, so the balls travel mostly across
        // the arena.
        rb->set_velocity({v(rng), v(rng) * 0.3f, v(rng)});
    }
}

void BM_PhysicsFixedStep(benchmark::State& state) {
    testing::TestWorld tw(0.02);
    std::mt19937 rng(7);
    BuildScene(tw, rng);
    tw.StepFrames(10);
    PhysicsWorld* physics = PhysicsWorld::Find();
    // Steps the physics world directly, so the rest of a frame's work stays out of the time.
    for (auto _ : state) physics->Step(0.02f);
    state.counters["colliders"] = physics->colliderCount();
}
BENCHMARK(BM_PhysicsFixedStep)->Unit(benchmark::kMicrosecond);

void BM_Raycast1000(benchmark::State& state) {
    testing::TestWorld tw(0.02);
    std::mt19937 rng(11);
    BuildScene(tw, rng);
    tw.StepFrames(10);
    // Origins may lie anywhere between the side walls, at y = 3, half way up the arena. Halving
    // the vertical part of the direction keeps most rays fairly flat.
    std::uniform_real_distribution<float> xz(-kHalf, kHalf), d(-1.f, 1.f);
    std::vector<std::pair<Vector3, Vector3>> rays;
    for (int i = 0; i < 1000; ++i)
        rays.push_back({{xz(rng), 3.f, xz(rng)}, Vec3::Normalized({d(rng), d(rng) * 0.5f, d(rng)})});
    int hits = 0;
    for (auto _ : state) {
        // Reset on each pass, so the reported counter is the hits of one batch of 1,000 rays,
        // however many passes run.
        hits = 0;
        for (auto& [origin, dir] : rays) {
            RaycastHit hit;
            // The arena's longest diagonal is about 57, so a range of 100 lets a ray reach the far
            // walls.
            hits += Physics::Raycast(origin, dir, hit, 100.f) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMicrosecond);

}  // namespace
