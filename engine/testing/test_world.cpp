/*
 * Drives a private world by hand: construction quiets the console and clears class-wide state
 * before making the world current, then each step is one Tick.
 */
#include "engine/testing/test_world.h"

#include <cmath>

namespace engine::testing {

TestWorld::TestWorld(double dt) : dt_(dt) {
    Log::SetConsole(false);
    Statics::ResetAll();
    world_.MakeCurrent();
}

TestWorld::~TestWorld() = default;

void TestWorld::StepFrames(int n) {
    for (int i = 0; i < n; ++i) StepFrame();
}

void TestWorld::StepSeconds(double seconds) {
    // The 1e-9 slack keeps a sum rounded just short of the target from costing an extra frame.
    double target = world_.time().unscaledTime + seconds - 1e-9;
    while (world_.time().unscaledTime < target) StepFrame();
}

GameObject* TestWorld::Make(const std::string& name, GameObject* parent) {
    return GameObject::Create(name, parent ? parent->transform() : nullptr);
}

}  // namespace engine::testing
