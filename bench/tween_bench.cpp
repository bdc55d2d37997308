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

namespace {

using namespace engine;

// A parent with `n` children, each moved by a tween, destroyed at once: the tweens go with
// their objects and must cost their own count, not the count of all tweens times children.
void BM_DestroyParentOfTweenedChildren(benchmark::State& state) {
    testing::TestWorld w;
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        GameObject* parent = w.Make("parent");
        for (int i = 0; i < n; ++i)
            Tween::MoveLocal(w.Make("child", parent), {1.f, 2.f, 3.f}, 2.f);
        w.StepFrame();  // running, and the previous round's slots free again
        state.ResumeTiming();
        DestroyImmediate(parent);
    }
    state.counters["tweens"] = Tween::ActiveCount();
}
BENCHMARK(BM_DestroyParentOfTweenedChildren)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// Cancelling, pausing and resuming the tweens of one object among `n` others' tweens.
void BM_OneObjectsTweensAmongMany(benchmark::State& state) {
    testing::TestWorld w;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) Tween::MoveLocal(w.Make("o"), {1.f, 2.f, 3.f}, 2.f);
    GameObject* mine = w.Make("mine");
    long rounds = 0;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) Tween::MoveLocalX(mine, 1.f, 1.f);
        Tween::Pause(mine);
        Tween::Resume(mine);
        Tween::Cancel(mine);
        if (++rounds % 256 == 0) {
            // Lets the cancelled slots go back to the free list, as a frame would.
            state.PauseTiming();
            w.StepFrame();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_OneObjectsTweensAmongMany)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
