#pragma once
// Holds a run to real time: frame n may not end before n frame times of wall clock have
// passed since the pacer was made. It only waits; the game clock stays fixed-step, so a
// frame that ran late is followed by frames that don't wait until the run has caught up.
#include <chrono>

namespace app {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(double frameSeconds) : frameSeconds_(frameSeconds), start_(Clock::now()) {}

    // Waits until `framesDone` frame times have passed on the wall clock.
    void WaitForFrame(long framesDone) const;

private:
    double frameSeconds_;
    Clock::time_point start_;
};

}  // namespace app
