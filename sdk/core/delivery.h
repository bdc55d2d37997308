#pragma once
// How a stand-in answers: never inside the call that asked, but on a later frame through the
// main-thread queue, after a scripted delay.
//
// Authored as {"frames": 2}, {"seconds": 1.5} (on the real-time clock) or {"never": true}; a
// delay of 0 frames or seconds still answers on the next frame.
#include <functional>

#include "engine/content/reflect.h"

namespace sdk {

struct Delay {
    int frames = 1;
    float seconds = -1;  // below 0: counted in frames
    bool never = false;

    static Delay Frames(int n) { return Delay{n, -1, false}; }
    static Delay Seconds(float s) { return Delay{1, s, false}; }
    static Delay Never() { return Delay{1, -1, true}; }

    void Reflect(engine::Fields& f);
};

// Runs `work` on the main thread once the delay has passed; a Never delay drops it.
void Deliver(const Delay& delay, std::function<void()> work);

}  // namespace sdk
