#pragma once
// A world with a manual clock for tests: build a few objects, step frames, assert.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"

namespace engine::testing {

class TestWorld {
public:
    // Every test starts from clean class-wide state and a quiet console.
    explicit TestWorld(double dt = 1.0 / 60.0);
    ~TestWorld();

    World& world() { return world_; }
    double dt() const { return dt_; }
    void set_dt(double dt) { dt_ = dt; }

    void StepFrame() { world_.Tick(dt_); }
    void StepFrames(int n);
    // Steps whole frames of dt until at least `seconds` of unscaled time have passed.
    void StepSeconds(double seconds);

    GameObject* Make(const std::string& name, GameObject* parent = nullptr);
    template <typename T>
    T* MakeWith(const std::string& name, GameObject* parent = nullptr) {
        return Make(name, parent)->AddComponent<T>();
    }

    LogCapture& log() { return log_; }

private:
    // Declared first so that it runs last: class-wide state is cleared after the world's objects
    // have had their OnDestroy.
    struct ResetOnExit {
        ~ResetOnExit() { Statics::ResetAll(); }
    } resetOnExit_;
    LogCapture log_;
    World world_;
    double dt_;
};

}  // namespace engine::testing
