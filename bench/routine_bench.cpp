#include <benchmark/benchmark.h>

#include "engine/routine/routine.h"
#include "engine/testing/test_world.h"

namespace {

class Host : public engine::Script {};

engine::Routine EveryFrame(int* ticks) {
    for (;;) {
        co_await engine::NextFrame();
        ++*ticks;
    }
}

engine::Routine LongWait() {
    co_await engine::WaitForSeconds(1e6f);
}

engine::Routine OneFrame() {
    co_await engine::NextFrame();
}

// One frame with 10,000 routines, each resumed once.
void BM_Frame10kRoutinesResumed(benchmark::State& state) {
    engine::testing::TestWorld w;
    int ticks = 0;
    for (int i = 0; i < 10000; ++i) w.MakeWith<Host>("o")->StartCoroutine(EveryFrame(&ticks));
    w.StepFrame();
    for (auto _ : state) w.StepFrame();
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_Frame10kRoutinesResumed)->Unit(benchmark::kMicrosecond);

// One frame with 10,000 routines that are checked but not due.
void BM_Frame10kRoutinesWaiting(benchmark::State& state) {
    engine::testing::TestWorld w;
    for (int i = 0; i < 10000; ++i) w.MakeWith<Host>("o")->StartCoroutine(LongWait());
    w.StepFrame();
    for (auto _ : state) w.StepFrame();
}
BENCHMARK(BM_Frame10kRoutinesWaiting)->Unit(benchmark::kMicrosecond);

// Start a routine, let it run one frame and end.
void BM_StartRunAndFinish(benchmark::State& state) {
    engine::testing::TestWorld w;
    auto* host = w.MakeWith<Host>("o");
    for (auto _ : state) {
        host->StartCoroutine(OneFrame());
        w.StepFrame();
    }
}
BENCHMARK(BM_StartRunAndFinish)->Unit(benchmark::kMicrosecond);

}  // namespace
