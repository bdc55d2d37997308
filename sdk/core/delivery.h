#pragma once
// How a stand-in answers: never inside the call that asked, but on a later frame through the
// main-thread queue, after a scripted delay.
//
// Authored as {"frames": 2}, {"seconds": 1.5} (on the real-time clock) or {"never": true}; a
// delay of 0 frames or seconds still answers on the next frame. "thread": "worker" delivers on a
// thread of its own instead of the main thread, once the delay has passed on the main thread's
// clock, for services whose client calls back from its own threads; their receivers must hand
// the work over to the main thread themselves. Worker threads are joined when the world that
// started them ends (work they post then is dropped quietly with it), at the statics reset
// and at exit.
#include <functional>
#include <string>

#include "engine/content/reflect.h"

namespace sdk {

struct Delay {
    int frames = 1;
    float seconds = -1;  // below 0: counted in frames
    bool never = false;
    std::string thread = "main";  // or "worker"

    static Delay Frames(int n) { return Delay{n, -1, false, "main"}; }
    static Delay Seconds(float s) { return Delay{1, s, false, "main"}; }
    static Delay Never() { return Delay{1, -1, true, "main"}; }
    Delay OnWorker() const {
        Delay d = *this;
        d.thread = "worker";
        return d;
    }

    void Reflect(engine::Fields& f);
};

// Runs `work` on the main thread once the delay has passed; a Never delay drops it.
void Deliver(const Delay& delay, std::function<void()> work);
// As above, with `onMain` run on the main thread just before `work`, whichever thread `work`
// runs on: where a worker delivery records its answer and updates the stand-in's own state.
void Deliver(const Delay& delay, std::function<void()> onMain, std::function<void()> work);

// Waits until every worker delivery started so far has finished (what a test does before it
// steps the frame that should see the work they posted).
void JoinWorkers();

}  // namespace sdk
