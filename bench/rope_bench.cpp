#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/transform.h"
#include "engine/rope/rope.h"
#include "engine/rope/rope_particle_attachment.h"
#include "engine/testing/test_world.h"

namespace {

using namespace engine;

// One step of a 40-particle rope at 20 iterations, held at both ends, its far end moving.
void BM_RopeStep40x20(benchmark::State& state) {
    testing::TestWorld w;
    GameObject* go = w.Make("Rope");
    auto* rope = go->AddComponent<Rope>();
    rope->particleCount = 40;
    rope->iterations = 20;
    rope->length = 4.f;
    GameObject* thief = w.Make("Thief");
    auto* attach = w.MakeWith<RopeParticleAttachment>("Harness");
    attach->set_rope(rope);
    attach->set_target(thief->transform());
    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        thief->transform()->set_position({std::sin(t), -3.f, 0.f});
        rope->Step(0.02f);
        benchmark::DoNotOptimize(rope->positions().data());
    }
}
BENCHMARK(BM_RopeStep40x20)->Unit(benchmark::kMicrosecond);

// One step of a 32-particle rope at 10 iterations held by a hand at its end and a knee near it,
// both attachments on children of the rope and both targets moving, as a swinging climber's.
void BM_RopeStep32x10TwoAttachments(benchmark::State& state) {
    testing::TestWorld w;
    GameObject* go = w.Make("Rope");
    go->transform()->set_position({0.f, 10.f, 0.f});
    auto* rope = go->AddComponent<Rope>();
    rope->particleCount = 32;
    rope->iterations = 10;
    rope->length = 10.f;
    GameObject* hand = w.Make("Hand");
    GameObject* knee = w.Make("Knee");
    auto attach = [&](const char* name, int particle, GameObject* target) {
        GameObject* child = w.Make(name);
        child->transform()->SetParent(go->transform(), false);
        auto* a = child->AddComponent<RopeParticleAttachment>();
        a->particle = particle;
        a->set_target(target->transform());
    };
    attach("HandAttachment", -1, hand);
    attach("KneeAttachment", 26, knee);
    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        const float z = -3.f * (0.5f + 0.5f * std::sin(t));
        hand->transform()->set_position({0.8f, 1.f, z});
        knee->transform()->set_position({-0.1f, 2.f, z + 0.4f});
        rope->Step(0.02f);
        benchmark::DoNotOptimize(rope->positions().data());
    }
}
BENCHMARK(BM_RopeStep32x10TwoAttachments)->Unit(benchmark::kMicrosecond);

}  // namespace
