/*
 * Measures how the object world scales: empty script updates, creation, destruction, reparenting
 * and reading children's placement after their parent moved. Each benchmark owns a test world and
 * reuses it for all its iterations, so whatever an iteration creates it also has to remove, or
 * later iterations would run in a fuller world. Where one half of a create and destroy cycle is
 * the subject, the other half runs with the timer paused.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/testing/test_world.h"

namespace {

class Empty : public engine::Script {
public:
    // Handing the pointer to the benchmark library keeps the optimiser from treating the body as
    // empty.
    void Update() override { benchmark::DoNotOptimize(this); }
};

// One frame of 10,000 active objects, each with a script whose Update does nothing.
void BM_Frame10kEmptyUpdates(benchmark::State& state) {
    engine::testing::TestWorld w;
    for (int i = 0; i < 10000; ++i) w.MakeWith<Empty>("o");
    // One frame runs untimed, so work done only on the scripts' first frame stays out of the
    // result.
    w.StepFrame();
    for (auto _ : state) w.StepFrame();
}
BENCHMARK(BM_Frame10kEmptyUpdates)->Unit(benchmark::kMicrosecond);

// Times the full life of a scripted object: creation, the Destroy call and a whole frame step.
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

namespace {

using engine::GameObject;

// `n` objects made at the scene's root.
void BM_MakeRoots(benchmark::State& state) {
    engine::testing::TestWorld w;
    const int n = int(state.range(0));
    // Sized up front, so the timed loop writes into existing slots and never grows the vector.
    std::vector<GameObject*> made(static_cast<size_t>(n));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) made[size_t(i)] = GameObject::Create("o");
        // The clean-up and its frame are not timed, but they must finish here so that the next
        // iteration does not start with n objects more.
        state.PauseTiming();
        for (auto* go : made) engine::Destroy(go);
        w.StepFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MakeRoots)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// `n` root objects destroyed in one frame, in the order they were made.
void BM_DestroyRoots(benchmark::State& state) {
    engine::testing::TestWorld w;
    const int n = int(state.range(0));
    std::vector<GameObject*> made(static_cast<size_t>(n));
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) made[size_t(i)] = GameObject::Create("o");
        w.StepFrame();
        state.ResumeTiming();
        // Both the Destroy calls and the frame that follows count towards the time.
        for (auto* go : made) engine::Destroy(go);
        w.StepFrame();
    }
}
BENCHMARK(BM_DestroyRoots)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// `n` children of one parent, each moved to the root and back, then destroyed one by one.
void BM_ReparentAndDestroyChildren(benchmark::State& state) {
    engine::testing::TestWorld w;
    const int n = int(state.range(0));
    std::vector<GameObject*> made(static_cast<size_t>(n));
    for (auto _ : state) {
        // Nothing is paused in this loop, so creating the parent and its children is timed
        // together with the moves.
        GameObject* parent = GameObject::Create("parent");
        for (int i = 0; i < n; ++i) made[size_t(i)] = GameObject::Create("c", parent->transform());
        for (auto* go : made) go->transform()->SetParent(nullptr, false);
        for (auto* go : made) go->transform()->SetParent(parent->transform(), false);
        // The children go before the parent, so each one is removed from a parent that still
        // exists instead of disappearing along with it.
        for (auto* go : made) engine::DestroyImmediate(go);
        engine::DestroyImmediate(parent);
    }
}
BENCHMARK(BM_ReparentAndDestroyChildren)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// Moving a parent of `n` children many times between reads of the children's placement.
void BM_MoveParentOfChildren(benchmark::State& state) {
    engine::testing::TestWorld w;
    const int n = int(state.range(0));
    GameObject* parent = GameObject::Create("parent");
    std::vector<GameObject*> kids;
    for (int i = 0; i < n; ++i) kids.push_back(GameObject::Create("c", parent->transform()));
    float x = 0;
    for (auto _ : state) {
        // x keeps growing, so each of the 100 writes carries a new position.
        for (int i = 0; i < 100; ++i) parent->transform()->set_localPosition({x += 0.01f, 0, 0});
        // Reading every child once after the 100 moves makes the iteration include the cost of
        // bringing their world positions up to date.
        for (auto* k : kids) benchmark::DoNotOptimize(k->transform()->position());
    }
}
BENCHMARK(BM_MoveParentOfChildren)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
