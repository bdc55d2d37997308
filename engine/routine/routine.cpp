#include "engine/routine/routine.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {
namespace detail {

// One started routine: the frame it was started with (which owns any nested frames through the
// awaited Routine objects) and what its innermost frame waits for.
struct RoutineTask {
    RoutineScheduler* scheduler = nullptr;
    World* world = nullptr;
    Ref<Behaviour> owner;
    const Component* ownerPtr = nullptr;  // identity only, never dereferenced
    const GameObject* object = nullptr;   // identity only
    Routine::Handle root;
    Routine::Handle current;       // the frame to resume
    std::coroutine_handle<> next;  // frame to step into while executing: a nested call or return
    RoutineWait::Kind kind = RoutineWait::Kind::Frames;
    double deadline = 0;
    std::function<bool()> predicate;
    bool running = true;     // neither finished nor stopped
    bool executing = false;  // inside resume(): its frame can't be destroyed yet
    int* counted = nullptr;  // the scheduler's count of waiters for a physics step or frame end
};

Routine RoutinePromise::get_return_object() noexcept {
    return Routine(Routine::Handle::from_promise(*this));
}

void RoutinePromise::FinalAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept {
    RoutinePromise& p = h.promise();
    if (p.continuation && p.task) p.task->next = p.continuation;
}

}  // namespace detail

namespace {

// Deadlines are compared with a little slack so that frames of 1/60 s add up to 1.5 s in 90 frames,
// and a float duration widened to double does not cost an extra frame.
constexpr double kTimeSlack = 1e-5;

double GameNow(const TimeState& t) {
    return t.inFixedTimeStep ? t.fixedTime : t.time;
}

std::string OwnerName(const detail::RoutineTask& t) {
    Behaviour* b = t.owner.get();
    return b ? b->name() : std::string("?");
}

}  // namespace

// ---------------------------------------------------------------------------------- Routine

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Not symmetric transfer: GCC does not always make it a tail call (never under the sanitizers),
// so the stack would grow with each nested call. The scheduler's loop steps in instead.
void Routine::Awaiter::await_suspend(Handle parent) noexcept {
    detail::RoutineTask* t = parent.promise().task;
    child.promise().task = t;
    child.promise().continuation = parent;
    if (t) t->next = child;
}

void Routine::Awaiter::await_resume() const {
    if (child && child.promise().exception)
        std::rethrow_exception(std::exchange(child.promise().exception, nullptr));
}

// ------------------------------------------------------------------------------------ Waits

RoutineWait NextFrame() {
    return {RoutineWait::Kind::Frames, 1.0};
}
RoutineWait WaitFrames(int frames) {
    return {RoutineWait::Kind::Frames, double(frames)};
}
RoutineWait WaitForSeconds(float s) {
    return {RoutineWait::Kind::Seconds, double(s)};
}
RoutineWait WaitForSecondsRealtime(float s) {
    return {RoutineWait::Kind::SecondsRealtime, double(s)};
}
RoutineWait WaitUntil(std::function<bool()> p) {
    return {RoutineWait::Kind::Until, std::move(p)};
}
RoutineWait WaitWhile(std::function<bool()> p) {
    return {RoutineWait::Kind::While, std::move(p)};
}
RoutineWait WaitForFixedUpdate() {
    return {RoutineWait::Kind::FixedUpdate, 0.0};
}
RoutineWait WaitForEndOfFrame() {
    return {RoutineWait::Kind::EndOfFrame, 0.0};
}

bool RoutineWait::await_ready() {
    switch (kind_) {
        case Kind::Frames:
        case Kind::Seconds:
        case Kind::SecondsRealtime:
            return !(amount_ > 0);  // NaN waits for nothing too
        case Kind::Until:
        case Kind::While:
            if (!predicate_) {
                Log::Error("WaitUntil/WaitWhile needs a predicate; not waiting");
                return true;
            }
            return predicate_() == (kind_ == Kind::Until);
        case Kind::FixedUpdate:
        case Kind::EndOfFrame:
            return false;
    }
    return false;
}

void RoutineWait::await_suspend(Routine::Handle h) {
    detail::RoutineTask* t = h.promise().task;
    if (!t) return;  // not started: can't happen, a body only runs once started
    t->current = h;
    t->kind = kind_;
    t->predicate = std::move(predicate_);
    const TimeState& time = t->world->time();
    switch (kind_) {
        case Kind::Frames:
            t->deadline = double(time.frameCount) + amount_;
            break;
        case Kind::Seconds:
            t->deadline = GameNow(time) + amount_;
            break;
        case Kind::SecondsRealtime:
            t->deadline = time.realtimeSinceStartup + amount_;
            break;
        default:
            t->deadline = 0;
            break;
    }
}

// ----------------------------------------------------------------------------------- Handle

bool RoutineHandle::IsRunning() const {
    auto t = task_.lock();
    return t && t->running;
}

void RoutineHandle::Stop() {
    if (auto t = task_.lock(); t && t->running) t->scheduler->StopTask(*t);
}

// -------------------------------------------------------------------------------- Scheduler

RoutineScheduler::RoutineScheduler() : world_(World::Current()) {}

RoutineScheduler::~RoutineScheduler() {
    closing_ = true;
    // The world destroys every object first, which stops their routines; this catches the rest.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        End(*tasks_[i]);
        DestroyFrame(*tasks_[i]);
    }
}

RoutineHandle StartRoutine(Behaviour* owner, Routine routine) {
    World* w = World::Current();
    if (!w) {
        Log::Error("Coroutine couldn't be started: no world is running");
        return {};
    }
    return w->GetSystem<RoutineScheduler>().Start(owner, std::move(routine));
}

RoutineHandle Script::StartCoroutine(Routine routine) {
    return StartRoutine(this, std::move(routine));
}

void Script::StopCoroutine(const RoutineHandle& handle) {
    if (World* w = World::Current())
        if (auto* s = w->FindSystem<RoutineScheduler>()) s->Stop(this, handle);
}

void Script::StopAllCoroutines() {
    if (World* w = World::Current())
        if (auto* s = w->FindSystem<RoutineScheduler>()) s->StopAll(this);
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    if (closing_ || !routine.valid()) return {};
    if (!owner || !owner->gameObject()) {
        Log::Error("Coroutine couldn't be started: it has no owner");
        return {};
    }
    GameObject* go = owner->gameObject();
    if (!go->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '{}' is inactive!",
                   go->name());
        return {};
    }
    if (iterating_ == 0 && ended_ > 16 && ended_ * 2 > tasks_.size()) Compact();

    auto t = std::make_shared<detail::RoutineTask>();
    t->scheduler = this;
    t->world = world_;
    t->owner = Ref<Behaviour>(owner);
    t->ownerPtr = owner;
    t->object = go;
    t->root = routine.Release();
    t->current = t->root;
    t->root.promise().task = t.get();
    tasks_.push_back(t);
    ++running_;
    perObject_[go].push_back(t.get());

    RoutineHandle handle{std::weak_ptr<detail::RoutineTask>(t)};
    Resume(*t);
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto t = handle.task_.lock();
    if (t && t->running && t->scheduler == this) StopTask(*t);
}

void RoutineScheduler::Stop(const Behaviour* owner, const RoutineHandle& handle) {
    auto t = handle.task_.lock();
    if (t && t->running && t->scheduler == this && t->ownerPtr == owner) StopTask(*t);
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    if (owner) StopWhere(owner->gameObject(), owner);
}

int RoutineScheduler::RunningCount(const Behaviour* owner) const {
    auto it = owner ? perObject_.find(owner->gameObject()) : perObject_.end();
    if (it == perObject_.end()) return 0;
    return int(
        std::count_if(it->second.begin(), it->second.end(),
                      [owner](const detail::RoutineTask* t) { return t->ownerPtr == owner; }));
}

void RoutineScheduler::OnGameObjectDeactivated(GameObject* go) {
    StopWhere(go, nullptr);
}
void RoutineScheduler::OnGameObjectDestroyed(GameObject* go) {
    StopWhere(go, nullptr);
}
void RoutineScheduler::OnComponentDestroyed(Component* c) {
    if (c && c->gameObject()) StopWhere(c->gameObject(), c);
}

void RoutineScheduler::StopWhere(const GameObject* go, const Component* c) {
    auto it = perObject_.find(go);
    if (it == perObject_.end()) return;
    // A copy: destroying a frame may start or stop other routines. Counted as a pass so that no
    // task is freed under the copy.
    std::vector<detail::RoutineTask*> owned = it->second;
    ++iterating_;
    for (detail::RoutineTask* t : owned)
        if (t->running && (!c || t->ownerPtr == c)) StopTask(*t);
    --iterating_;
}

void RoutineScheduler::StopTask(detail::RoutineTask& t) {
    End(t);
    // A routine stopped from inside its own body finishes that stretch; Resume frees it after.
    if (!t.executing) DestroyFrame(t);
}

void RoutineScheduler::End(detail::RoutineTask& t) {
    if (!t.running) return;
    t.running = false;
    Uncount(t);
    --running_;
    ++ended_;
    if (auto it = perObject_.find(t.object); it != perObject_.end()) {
        auto& list = it->second;
        list.erase(std::find(list.begin(), list.end(), &t));
        if (list.empty()) perObject_.erase(it);
    }
}

void RoutineScheduler::DestroyFrame(detail::RoutineTask& t) {
    t.current = {};
    if (auto h = std::exchange(t.root, {})) h.destroy();
}

void RoutineScheduler::Resume(detail::RoutineTask& t) {
    Uncount(t);
    t.executing = true;
    // Runs to the next wait or the end, stepping in and out of nested routines; a body's throws
    // stay in its promise until the awaiting frame picks them up.
    t.next = t.current;
    while (t.next && t.running) std::exchange(t.next, {}).resume();
    t.next = {};
    t.executing = false;
    if (t.root.done()) {
        if (auto e = std::exchange(t.root.promise().exception, nullptr)) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                Log::Error("Exception in a routine of '{}': {}", OwnerName(t), ex.what());
            } catch (...) {
                Log::Error("Unknown exception in a routine of '{}'", OwnerName(t));
            }
        }
        End(t);
    }
    if (!t.running) {
        DestroyFrame(t);
        return;
    }
    if (t.kind == RoutineWait::Kind::FixedUpdate) t.counted = &waitingFixed_;
    if (t.kind == RoutineWait::Kind::EndOfFrame) t.counted = &waitingEnd_;
    if (t.counted) ++*t.counted;
}

void RoutineScheduler::Uncount(detail::RoutineTask& t) {
    if (t.counted) --*std::exchange(t.counted, nullptr);
}

bool RoutineScheduler::IsDue(detail::RoutineTask& t, Pass pass) {
    using Kind = RoutineWait::Kind;
    switch (pass) {
        case Pass::AfterFixedUpdate:
            return t.kind == Kind::FixedUpdate;
        case Pass::EndOfFrame:
            return t.kind == Kind::EndOfFrame;
        case Pass::AfterUpdate:
            break;
    }
    const TimeState& time = world_->time();
    switch (t.kind) {
        case Kind::Frames:
            return double(time.frameCount) >= t.deadline;
        case Kind::Seconds:
            return GameNow(time) >= t.deadline - kTimeSlack;
        case Kind::SecondsRealtime:
            return time.realtimeSinceStartup >= t.deadline - kTimeSlack;
        case Kind::Until:
        case Kind::While: {
            if (!t.owner) return true;  // never call into a dead owner; the pass stops it
            bool wanted = t.kind == Kind::Until;
            // Called in place, not copied: a predicate may keep state. It outlives a stop it
            // causes, as only a later wait of the same routine replaces it.
            try {
                return t.predicate && t.predicate() == wanted;
            } catch (const std::exception& ex) {
                Log::Error("Exception in a routine of '{}': {}", OwnerName(t), ex.what());
            } catch (...) {
                Log::Error("Unknown exception in a routine of '{}'", OwnerName(t));
            }
            StopTask(t);
            return false;
        }
        case Kind::FixedUpdate:
        case Kind::EndOfFrame:
            return false;
    }
    return false;
}

void RoutineScheduler::OnPhase(Phase phase) {
    switch (phase) {
        case Phase::AfterUpdate:
            RunPass(Pass::AfterUpdate);
            break;
        // Most frames nobody waits for these; skip the walk over every routine.
        case Phase::AfterFixedUpdate:
            if (waitingFixed_ > 0) RunPass(Pass::AfterFixedUpdate);
            break;
        case Phase::EndOfFrame:
            if (waitingEnd_ > 0) RunPass(Pass::EndOfFrame);
            break;
        default:
            break;
    }
}

void RoutineScheduler::RunPass(Pass pass) {
    ++iterating_;
    // Routines started during the pass are appended past `n` and wait for the next one.
    const size_t n = tasks_.size();
    // Plain pointers are safe here: entries leave the list only in Compact, never during a pass.
    for (size_t i = 0; i < n; ++i) {
        detail::RoutineTask& t = *tasks_[i];
        if (!t.running || t.executing || !IsDue(t, pass) || !t.running) continue;
        if (!t.owner) {
            StopTask(t);
            continue;
        }
        Resume(t);
    }
    --iterating_;
    if (iterating_ == 0 && ended_ > 0) Compact();
}

void RoutineScheduler::Compact() {
    auto ended = [](const TaskPtr& t) { return !t->running; };
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), ended), tasks_.end());
    ended_ = 0;
}

}  // namespace engine
