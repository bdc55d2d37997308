#include "sdk/core/delivery.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/statics.h"
#include "engine/core/world.h"

namespace sdk {
namespace {

// Worker deliveries still running or done, joined before class-wide state goes and at exit.
class Workers {
public:
    ~Workers() { JoinAll(); }
    void Run(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        threads_.emplace_back(std::move(work));
    }
    void JoinAll() {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            threads.swap(threads_);
        }
        for (auto& t : threads)
            if (t.joinable()) t.join();
    }

private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};
Workers& W() {
    static Workers w;
    return w;
}
ENGINE_STATIC_RESET([] { W().JoinAll(); });

// Joins the workers when the world that started them goes, before its post queue does: work a
// late worker posts then lands in a world that will not run it, never in a freed one.
class WorkerJoin : public engine::WorldSystem {
public:
    ~WorkerJoin() override { W().JoinAll(); }
};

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
    f.Field("thread", thread);
    if (f.reading() && thread != "main" && thread != "worker")
        f.FieldError("thread", "expected \"main\" or \"worker\", got '" + thread + "'");
}

void Deliver(const Delay& delay, std::function<void()> work) {
    Deliver(delay, nullptr, std::move(work));
}

void JoinWorkers() {
    W().JoinAll();
}

void Deliver(const Delay& delay, std::function<void()> onMain, std::function<void()> work) {
    if (delay.never || (!work && !onMain)) return;
    if (delay.thread == "worker" && work)
        work = [work = std::move(work)]() mutable {
            engine::CurrentSystem<WorkerJoin>();
            W().Run(std::move(work));
        };
    if (onMain)
        work = [onMain = std::move(onMain), work = std::move(work)] {
            onMain();
            if (work) work();
        };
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
