#include "sdk/core/delivery.h"

#include <algorithm>
#include <memory>

#include "engine/core/world.h"

namespace sdk {
namespace {

// Checked at the start of each frame until it holds; re-posting from inside posted work lands
// in the next frame.
void PostUntil(std::function<bool()> due, std::function<void()> work) {
    engine::MainThread::Post([due = std::move(due), work = std::move(work)]() mutable {
        if (due()) {
            work();
            return;
        }
        PostUntil(std::move(due), std::move(work));
    });
}

}  // namespace

void Delay::Reflect(engine::Fields& f) {
    f.Field("frames", frames);
    f.Field("seconds", seconds);
    f.Field("never", never);
}

void Deliver(const Delay& delay, std::function<void()> work) {
    if (delay.never || !work) return;
    if (delay.seconds >= 0) {
        const double due = engine::Time::realtimeSinceStartup() + delay.seconds;
        PostUntil([due] { return engine::Time::realtimeSinceStartup() >= due - 1e-9; },
                  std::move(work));
        return;
    }
    auto left = std::make_shared<int>(std::max(1, delay.frames));
    PostUntil([left] { return --*left <= 0; }, std::move(work));
}

}  // namespace sdk
