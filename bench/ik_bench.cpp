/*
 * Times the two-bone IK solver on limbs built from plain transforms. FiveLimbs makes the hierarchy
 * once; BM_FiveLimbSolves then moves each target and solves each limb per pass, while BM_BareSolve
 * repeats a single solve with a target that stays put, which leaves out the cost of moving it.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/transform.h"
#include "engine/ik/two_bone_ik.h"
#include "engine/testing/test_world.h"

namespace {

using namespace engine;

// The target is the same transform the chain ends with, kept apart so the benchmarks can move it
// directly.
struct Limb {
    TwoBoneIkChain chain;
    Transform* target;
};

// A body of five limbs (head, arms, legs), each bent towards a target that moves every frame.
std::vector<Limb> FiveLimbs(testing::TestWorld& w) {
    GameObject* body = w.Make("Body");
    std::vector<Limb> limbs;
    for (int i = 0; i < 5; ++i) {
        GameObject* upper = w.Make("Upper", body);
        upper->transform()->set_localPosition({0.3f * static_cast<float>(i), 1.f, 0});
        GameObject* fore = w.Make("Fore", upper);
        // Both bones are 0.5 long, so a limb reaches 1 unit from its upper joint.
        fore->transform()->set_localPosition({0, 0, 0.5f});
        GameObject* hand = w.Make("Hand", fore);
        hand->transform()->set_localPosition({0, 0, 0.5f});
        GameObject* elbow = w.Make("Elbow", body);
        elbow->transform()->set_localPosition({0.3f * static_cast<float>(i), 2.f, 0.5f});
        GameObject* target = w.Make("Target", body);
        limbs.push_back({{upper->transform(), fore->transform(), hand->transform(),
                          elbow->transform(), target->transform()},
                         target->transform()});
    }
    return limbs;
}

void BM_FiveLimbSolves(benchmark::State& state) {
    testing::TestWorld w;
    auto limbs = FiveLimbs(w);
    float t = 0;
    for (auto _ : state) {
        t += 0.01f;
        for (size_t i = 0; i < limbs.size(); ++i) {
            // Relative to the upper joint the target lies at (0.2 sin t, 0.3, 0.6 + 0.1 cos t),
            // between about 0.58 and 0.76 away. That is within the reach of 1, so the limbs stay
            // bent.
            limbs[i].target->set_localPosition({0.3f * static_cast<float>(i) + 0.2f * std::sin(t),
                                                1.3f, 0.6f + 0.1f * std::cos(t)});
            SolveTwoBoneIk(limbs[i].chain);
        }
        benchmark::DoNotOptimize(limbs[0].chain.tip->position());
    }
}
BENCHMARK(BM_FiveLimbSolves)->Unit(benchmark::kMicrosecond);

void BM_BareSolve(benchmark::State& state) {
    testing::TestWorld w;
    auto limbs = FiveLimbs(w);
    // An offset of (0.2, 0.3, 0.6) from the upper joint, a distance of 0.7.
    limbs[0].target->set_localPosition({0.2f, 1.3f, 0.6f});
    for (auto _ : state) {
        SolveTwoBoneIk(limbs[0].chain);
        benchmark::DoNotOptimize(limbs[0].chain.root);
    }
}
BENCHMARK(BM_BareSolve)->Unit(benchmark::kNanosecond);

}  // namespace
