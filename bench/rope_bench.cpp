#include <benchmark/benchmark.h>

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

}  // namespace
