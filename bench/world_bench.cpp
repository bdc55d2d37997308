#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/testing/test_world.h"

namespace {

class Empty : public engine::Script {
public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

// One frame of 10,000 active objects, each with a script whose Update does nothing.
void BM_Frame10kEmptyUpdates(benchmark::State& state) {
    engine::testing::TestWorld w;
    for (int i = 0; i < 10000; ++i) w.MakeWith<Empty>("o");
    w.StepFrame();
    for (auto _ : state) w.StepFrame();
}
BENCHMARK(BM_Frame10kEmptyUpdates)->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroyObject(benchmark::State& state) {
    engine::testing::TestWorld w;
    for (auto _ : state) {
        auto* go = w.MakeWith<Empty>("o")->gameObject();
        engine::Destroy(go);
        w.StepFrame();
    }
}
BENCHMARK(BM_CreateAndDestroyObject)->Unit(benchmark::kMicrosecond);

}  // namespace
