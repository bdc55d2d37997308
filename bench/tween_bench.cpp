#include <benchmark/benchmark.h>

#include <vector>

#include "engine/testing/test_world.h"
#include "engine/tween/tween.h"

namespace {

using namespace engine;

// One frame of 10,000 running value tweens, each writing its value through on-update.
void BM_Frame10kValueTweens(benchmark::State& state) {
    testing::TestWorld w;
    GameObject* owner = w.Make("owner");
    std::vector<float> values(10000);
    for (size_t i = 0; i < values.size(); ++i)
        Tween::Value(owner, 0.f, 1.f, 2.f)
            .SetEase(Ease::OutQuad)
            .SetLoopPingPong()
            .SetOnUpdate([&values, i](float v) { values[i] = v; });
    w.StepFrame();
    for (auto _ : state) {
        w.StepFrame();
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["tweens"] = Tween::ActiveCount();
}
BENCHMARK(BM_Frame10kValueTweens)->Unit(benchmark::kMicrosecond);

// The same count moving 10,000 objects, one tween each.
void BM_Frame10kMoveTweens(benchmark::State& state) {
    testing::TestWorld w;
    for (int i = 0; i < 10000; ++i)
        Tween::MoveLocal(w.Make("o"), {1.f, 2.f, 3.f}, 2.f)
            .SetEase(Ease::InOutSine)
            .SetLoopPingPong();
    w.StepFrame();
    for (auto _ : state) w.StepFrame();
}
BENCHMARK(BM_Frame10kMoveTweens)->Unit(benchmark::kMicrosecond);

// Making and finishing short delayed calls: the slot reuse path.
void BM_DelayedCallChurn(benchmark::State& state) {
    testing::TestWorld w;
    int calls = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) Tween::DelayedCall(0.f, [&calls] { ++calls; });
        w.StepFrame();
    }
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_DelayedCallChurn)->Unit(benchmark::kMicrosecond);

}  // namespace
