#pragma once
// Timed routines: C++20 coroutines that run on a component and wait on the frame loop.
//
//   engine::Routine Blink(Ref<GameObject> target) {
//       co_await engine::WaitForSeconds(0.5f);
//       if (target) target->SetActive(false);
//   }
//   ...
//   RoutineHandle h = StartCoroutine(Blink(light));
//
// Starting runs the body at once, up to its first wait. A routine belongs to the component it was
// started on: it stops (its frame is destroyed, nothing after the wait runs) when that object is
// deactivated or destroyed, or the component destroyed. Disabling the component does not stop it.
// So a member routine started on its own component may use `this` freely.
//
// Parameters are copied into the frame when the routine is called; pass by value. A capturing
// lambda must not be the coroutine itself: its captures die with the lambda object.
//
// GCC 12 destroys a lambda written inside a co_await expression twice. A lambda that captures
// something with a destructor (shared_ptr, string, std::function) is named first:
//   auto loaded = [request] { return request->done; };
//   co_await WaitUntil(loaded);
// Capturing `this`, pointers, references, numbers or Ref<> is harmless inline.
//
// When waits resume (all checks happen once per pass, in start order):
//   NextFrame()               after Update of the next frame
//   WaitFrames(n)             after Update of the n-th frame from now; n <= 0 does not wait
//   WaitForSeconds(s)         after Update of the first frame with Time::time() >= now + s
//                             (game time: never at time scale 0); s <= 0 does not wait
//   WaitForSecondsRealtime(s) the same on unscaled time
//   WaitUntil(p)/WaitWhile(p) p is tested at once (no wait when already satisfied), then after
//                             every Update
//   WaitForFixedUpdate()      after the next physics step (none run at time scale 0)
//   WaitForEndOfFrame()       at the end of the frame, after rendering
//   co_await Other(...)       runs the nested routine to its end; it stops with the outer one,
//                             and an exception it lets out is rethrown at the co_await. The
//                             scheduler steps between the frames, so a loop over nested routines
//                             that end at once never deepens the stack.
//
// A routine started while routines are being resumed runs its first part at once and is resumed
// no earlier than the next pass. An exception that leaves a routine is logged as an error and
// ends that routine only.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {

class Routine;
class RoutineScheduler;

namespace detail {

struct RoutineTask;

class RoutinePromise {
public:
    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    RoutineTask* task = nullptr;           // the started routine this frame runs for
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
    std::exception_ptr exception;
};

}  // namespace detail

// The coroutine type. Owns its frame until it is started (or awaited); one never started frees its
// frame without running a line of its body.
class [[nodiscard]] Routine {
public:
    using promise_type = detail::RoutinePromise;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Holds a body that has not run to its end.
    bool valid() const { return handle_ && !handle_.done(); }

    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        void await_suspend(Handle parent) noexcept;
        void await_resume() const;
    };
    // The awaited routine stays owned by this object (a temporary lives in the outer frame), so
    // destroying the outer frame destroys the nested one too.
    Awaiter operator co_await() & noexcept { return {handle_}; }
    Awaiter operator co_await() && noexcept { return {handle_}; }

private:
    friend class detail::RoutinePromise;
    friend class RoutineScheduler;
    explicit Routine(Handle h) : handle_(h) {}
    Handle Release() { return std::exchange(handle_, {}); }
    Handle handle_;
};

// What a routine waits for; made by the free functions below.
class RoutineWait {
public:
    enum class Kind { Frames, Seconds, SecondsRealtime, Until, While, FixedUpdate, EndOfFrame };

    bool await_ready();
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}

private:
    friend RoutineWait NextFrame();
    friend RoutineWait WaitFrames(int);
    friend RoutineWait WaitForSeconds(float);
    friend RoutineWait WaitForSecondsRealtime(float);
    friend RoutineWait WaitUntil(std::function<bool()>);
    friend RoutineWait WaitWhile(std::function<bool()>);
    friend RoutineWait WaitForFixedUpdate();
    friend RoutineWait WaitForEndOfFrame();
    friend class RoutineScheduler;
    RoutineWait(Kind kind, double amount) : kind_(kind), amount_(amount) {}
    RoutineWait(Kind kind, std::function<bool()> p) : kind_(kind), predicate_(std::move(p)) {}

    Kind kind_;
    double amount_ = 0;  // frames or seconds as given; the deadline once suspended
    std::function<bool()> predicate_;
};

RoutineWait NextFrame();
RoutineWait WaitFrames(int frames);
RoutineWait WaitForSeconds(float seconds);
RoutineWait WaitForSecondsRealtime(float seconds);
RoutineWait WaitUntil(std::function<bool()> predicate);
RoutineWait WaitWhile(std::function<bool()> predicate);
RoutineWait WaitForFixedUpdate();
RoutineWait WaitForEndOfFrame();

// Names a started routine. Copyable; once the routine has finished or been stopped every copy is
// inert: IsRunning() is false and Stop() does nothing. Safe to keep past the world's end.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    // A routine stopping itself goes on to its next wait (or nested call), then ends there.
    void Stop();
    explicit operator bool() const { return IsRunning(); }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineTask> t) : task_(std::move(t)) {}
    std::weak_ptr<detail::RoutineTask> task_;
};

// Starts a routine on any behaviour (Script::StartCoroutine is the usual way in).
RoutineHandle StartRoutine(Behaviour* owner, Routine routine);

// The world system that owns every started routine of its world and resumes them.
class RoutineScheduler final : public WorldSystem {
public:
    RoutineScheduler();
    ~RoutineScheduler() override;

    // Before the tweens, so a routine that starts a tween sees it run in the same frame.
    int Priority() const override { return 0; }
    void OnPhase(Phase phase) override;
    void OnGameObjectDeactivated(GameObject* go) override;
    void OnGameObjectDestroyed(GameObject* go) override;
    void OnComponentDestroyed(Component* c) override;

    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    // Stops only a routine started on `owner`.
    void Stop(const Behaviour* owner, const RoutineHandle& handle);
    void StopAll(const Behaviour* owner);
    int RunningCount() const { return running_; }
    int RunningCount(const Behaviour* owner) const;

private:
    friend class RoutineHandle;
    using TaskPtr = std::shared_ptr<detail::RoutineTask>;
    enum class Pass { AfterUpdate, AfterFixedUpdate, EndOfFrame };

    void RunPass(Pass pass);
    bool IsDue(detail::RoutineTask& t, Pass pass);
    void Resume(detail::RoutineTask& t);
    void StopTask(detail::RoutineTask& t);
    void End(detail::RoutineTask& t);
    void Uncount(detail::RoutineTask& t);
    static void DestroyFrame(detail::RoutineTask& t);
    void StopWhere(const GameObject* go, const Component* c);
    void Compact();

    World* world_;
    std::vector<TaskPtr> tasks_;  // in start order; ended ones are dropped between passes
    int iterating_ = 0;
    size_t ended_ = 0;  // entries of tasks_ that ended and wait to be dropped
    int running_ = 0;
    int waitingFixed_ = 0;
    int waitingEnd_ = 0;
    bool closing_ = false;
    // Running routines by their owner's object, so that an object going away costs only its own.
    std::unordered_map<const GameObject*, std::vector<detail::RoutineTask*>> perObject_;
};

}  // namespace engine
