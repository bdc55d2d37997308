#include "app/frame_pacer.h"

#include <thread>

namespace app {

void FramePacer::WaitForFrame(long framesDone) const {
    // Due times come from the frame count, not from the previous wait, so rounding in the
    // sleeps never adds up over a long run.
    const auto due = start_ + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(framesDone * frameSeconds_));
    std::this_thread::sleep_until(due);
}

}  // namespace app
