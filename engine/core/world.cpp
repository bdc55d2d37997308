/*
 * Runs game objects and their components from creation to destruction, one frame at a time. Tick
 * advances the clocks, runs posted work, then takes behaviours and systems through the phases in a
 * set order. Destroy, LoadScene and Post only queue; Tick acts on the queues at fixed points, so a
 * callback doesn't lose objects under its feet. Destroyed objects first leave the lists and wait
 * in dead_, and their memory goes at the end of the frame. The free functions at the bottom
 * forward to the world in g_current and do nothing, or give a default, when there is none.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "engine/core/log.h"

namespace engine {
namespace {

// Atomic because MainThread::Post may read it from another thread. It holds the world made or
// ticked last.
std::atomic<World*> g_current{nullptr};
// Held by MainThread::Post from reading the current world to handing it the work, and by a world's
// end once it is no longer current, so a post from another thread never reaches a freed world.
std::mutex g_postGate;

// Game callbacks never unwind into the frame loop: a throw is logged and the frame goes on.
template <typename F>
void Guard(const char* what, const Component* who, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("Exception in {} of '{}': {}", what, who ? who->name() : std::string("?"),
                   e.what());
    } catch (...) {
        Log::Error("Unknown exception in {} of '{}'", what, who ? who->name() : std::string("?"));
    }
}

// Parents come before their children in out, so walking the list backwards, as DestroyObjectNow
// does, reaches children first.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) CollectSubtree(t->GetChild(i)->gameObject(), out);
}

}  // namespace

// ---------------------------------------------------------------------------------------- Scene

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    // The result is a copy: UnloadScene and the world's destructor destroy roots while walking it,
    // and each destroy takes a root out of roots_.
    std::vector<GameObject*> out;
    out.reserve(static_cast<size_t>(roots_.size()));
    roots_.Visit([&out](Transform* t) {
        out.push_back(t->gameObject());
        return true;
    });
    return out;
}

int Scene::RootIndexOf(const Transform* t) const {
    return std::max(0, roots_.IndexOf(t));
}

void Scene::MoveRoot(Transform* t, int index) {
    roots_.Move(t, index);
}

void Scene::AddRoot(Transform* t) {
    roots_.Add(t);
}

void Scene::RemoveRoot(Transform* t) {
    roots_.Remove(t);
}

// ---------------------------------------------------------------------------------------- World

World::World() {
    // This scene is kept outside scenes_, so a scene load doesn't unload it. The "Untitled" scene
    // gives CreateGameObject an active scene to use before the first load.
    dontDestroy_ = std::make_unique<Scene>();
    dontDestroy_->name_ = "DontDestroyOnLoad";
    dontDestroy_->handle_ = -1;
    NewScene("Untitled");
    MakeCurrent();
}

// This world is made current first, so that callbacks using the static facades reach it and not
// another world. Systems are cleared after the objects because DestroyObjectNow reports each
// destroyed object to them. At the end the world that was current before comes back, or none if it
// was this one.
World::~World() {
    World* previous = g_current.load();
    g_current.store(this);
    // Destroy with callbacks so that components detach from static events they joined.
    std::vector<GameObject*> roots;
    for (auto& s : scenes_)
        for (auto* r : s->GetRootGameObjects()) roots.push_back(r);
    for (auto* r : dontDestroy_->GetRootGameObjects()) roots.push_back(r);
    for (auto* r : roots) DestroyObjectNow(r);
    dead_.clear();
    deadComponents_.clear();
    objects_.clear();
    systems_.clear();
    systemIndex_.clear();
    // Waits for a post that has already picked this world; a post that takes the gate later sees
    // the new value of g_current.
    std::lock_guard gate(g_postGate);
    g_current.store(previous == this ? nullptr : previous);
}

World* World::Current() {
    return g_current.load();
}
void World::MakeCurrent() {
    g_current.store(this);
}

std::vector<Scene*> World::loadedScenes() {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    out.push_back(dontDestroy_.get());
    return out;
}

Scene* World::NewScene(const std::string& name) {
    auto s = std::make_unique<Scene>();
    s->name_ = name;
    s->handle_ = nextSceneHandle_++;
    active_ = s.get();
    scenes_.push_back(std::move(s));
    return active_;
}

// Only the request is kept, so a second call in the same frame replaces the first. Tick makes the
// switch after the frame's callbacks and destroys are done.
void World::LoadScene(const std::string& name) {
    pendingScene_ = name;
    sceneRequested_ = true;
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // Only a root can move; a child keeps its place, as it would be destroyed with its parent.
    if (go->transform()->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects ('{}')", go->name());
        return;
    }
    if (go->scene_ == dontDestroy_.get()) return;
    if (go->scene_) go->scene_->RemoveRoot(go->transform());
    // Each object has its own scene pointer, so the whole subtree is updated, though only the root
    // goes into the scene's list of roots.
    std::vector<GameObject*> sub;
    CollectSubtree(go, sub);
    for (auto* o : sub) o->scene_ = dontDestroy_.get();
    dontDestroy_->AddRoot(go->transform());
}

GameObject* World::CreateGameObject(std::string name, Transform* parent, bool rect) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), rect));
    GameObject* go = owned.get();
    // The slot in objects_ is remembered so that DestroyObjectNow can take the object out without
    // a search. It has to be read before the push_back, while size() is still the index of the new
    // entry.
    go->worldIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    go->scene_ = active_;
    // A dead parent counts as none, and the object becomes a root of the active scene. A root has
    // no parent to hold it inactive, so its own flag decides.
    if (parent && !parent->gameObject()->dead_) {
        go->transform_->SetParent(parent, false);
    } else {
        active_->AddRoot(go->transform_);
        go->activeInHierarchy_ = go->activeSelf_;
    }
    return go;
}

GameObject* World::Find(std::string_view name) {
    // Scenes are searched in the order they were made, with DontDestroyOnLoad last, which decides
    // between objects of the same name.
    for (Scene* s : loadedScenes())
        for (auto* root : s->GetRootGameObjects()) {
            GameObject* found = nullptr;
            root->VisitHierarchy(false, [&](const GameObject* g) {
                if (g->name() == name) found = const_cast<GameObject*>(g);
                return found == nullptr;
            });
            if (found) return found;
        }
    return nullptr;
}

std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->dead_) out.push_back(o.get());
    return out;
}

// ------------------------------------------------------------------------------ Lifecycle

void World::OnAttached(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        // On an inactive object the behaviour just waits; ActivateHierarchy wakes it later.
        if (c->gameObject()->activeInHierarchy_) AwakeAndEnable(b);
    }
}

void World::OnParentChanged(GameObject* go) {
    if (go->dead_) return;
    Transform* p = go->transform()->parent();
    bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
    // An object that is itself active but moves under an inactive parent gets false here and is
    // deactivated. If the result equals the current state, no callbacks run.
    bool shouldBe = go->activeSelf_ && parentActive;
    if (shouldBe == go->activeInHierarchy_) return;
    if (shouldBe)
        ActivateHierarchy(go);
    else
        DeactivateHierarchy(go);
}

void World::ActivateHierarchy(GameObject* go) {
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{go};
    // Pre-order over the objects that are themselves active.
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        if (!g->activeSelf_ || g->dead_) return;
        if (!g->activeInHierarchy_) order.push_back(g);
        g->activeInHierarchy_ = true;
        Transform* t = g->transform();
        for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i)->gameObject());
    };
    walk(go);
    // Refs, not pointers, because an Awake may destroy an object further down the list; its ref
    // then gives null and it is skipped.
    std::vector<Ref<GameObject>> refs(order.begin(), order.end());
    for (auto& ref : refs) {
        GameObject* g = ref.get();
        if (!g || !g->activeInHierarchy_) continue;
        // By index: Awake may add components.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get())) AwakeAndEnable(b);
            // The callback may have switched this object off, and then its remaining components
            // must not wake.
            if (!g->activeInHierarchy_) break;
        }
    }
}

void World::DeactivateHierarchy(GameObject* go) {
    std::vector<GameObject*> order;
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        // Below an inactive object everything is inactive already, so the walk can stop. As in
        // ActivateHierarchy, the flags change for the whole subtree before callbacks run.
        if (!g->activeInHierarchy_) return;
        g->activeInHierarchy_ = false;
        order.push_back(g);
        Transform* t = g->transform();
        for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i)->gameObject());
    };
    walk(go);
    for (auto* g : order) {
        for (size_t i = 0; i < g->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get()); b && b->live_)
                GoDormant(b);
        for (auto& s : systems_) s->OnGameObjectDeactivated(g);
    }
}

void World::AwakeAndEnable(Behaviour* b) {
    if (!b->gameObject()->activeInHierarchy_) return;
    if (!b->awoken_) {
        // Set before the call, so that an Awake which leads back here doesn't run a second time.
        b->awoken_ = true;
        Guard("Awake", b, [&] { b->Awake(); });
    }
    // Checked again because Awake may have disabled the behaviour, deactivated its object or
    // destroyed it; generation 0 means it is no longer registered.
    if (b->enabled_ && !b->live_ && b->gameObject()->activeInHierarchy_ && b->id().generation != 0)
        GoLive(b);
}

void World::GoLive(Behaviour* b) {
    b->live_ = true;
    // An updaterIndex_ below 0 means not listed. A behaviour that joins during a pass lands past
    // the count RunUpdaters took, so it waits for the next pass.
    if (b->receivesUpdates_ && b->updaterIndex_ < 0) {
        b->updaterIndex_ = static_cast<int>(updaters_.size());
        updaters_.push_back(b);
    }
    // Start runs once in a behaviour's life. startQueued_ prevents a second entry when it is
    // disabled and enabled again before its Start has run.
    if (!b->started_ && !b->startQueued_) {
        b->startQueued_ = true;
        pendingStarts_.emplace_back(b);
    }
    Guard("OnEnable", b, [&] { b->OnEnable(); });
}

void World::GoDormant(Behaviour* b) {
    b->live_ = false;
    if (b->updaterIndex_ >= 0) {
        // The slot is emptied, not erased, because RunUpdaters may be walking the list by index;
        // CompactUpdaters closes the gap later.
        updaters_[static_cast<size_t>(b->updaterIndex_)] = nullptr;
        b->updaterIndex_ = -1;
        updatersHaveHoles_ = true;
    }
    Guard("OnDisable", b, [&] { b->OnDisable(); });
}

void World::SetBehaviourEnabled(Behaviour* b, bool value) {
    b->enabled_ = value;
    // On an inactive object only the flag is stored; AwakeAndEnable reads it when the object
    // becomes active.
    if (!b->gameObject() || !b->gameObject()->activeInHierarchy_) return;
    if (value)
        AwakeAndEnable(b);
    else if (b->live_)
        GoDormant(b);
}

void World::RunStarts() {
    // By index with the size read each time, since a Start may enable more behaviours; they join
    // the end and start in this same pass.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Behaviour* b = pendingStarts_[i].get();
        if (!b) continue;
        // Cleared even when Start is skipped: a behaviour disabled before its Start can then be
        // queued again by the next GoLive.
        b->startQueued_ = false;
        if (b->started_ || !b->live_) continue;
        b->started_ = true;
        Guard("Start", b, [&] { b->Start(); });
    }
    pendingStarts_.clear();
}

void World::RunUpdaters(Phase p) {
    // Counts nested passes, so that an inner one doesn't compact the list while an outer one still
    // holds an index into it.
    ++iterating_;
    size_t n = updaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = updaters_[i];
        // A behaviour enabled after the last RunStarts is listed but not started, and gets no
        // updates until its Start has run.
        if (!b || !b->started_) continue;
        switch (p) {
            case Phase::FixedUpdate:
                Guard("FixedUpdate", b, [&] { b->FixedUpdate(); });
                break;
            case Phase::Update:
                Guard("Update", b, [&] { b->Update(); });
                break;
            case Phase::LateUpdate:
                Guard("LateUpdate", b, [&] { b->LateUpdate(); });
                break;
            default:
                break;
        }
    }
    --iterating_;
    if (iterating_ == 0) CompactUpdaters();
}

void World::CompactUpdaters() {
    if (!updatersHaveHoles_) return;
    // Entries slide down and keep their order: A, empty, B becomes A, B, and B's updaterIndex_
    // goes from 2 to 1. The index has to follow, as GoDormant empties the slot it names.
    size_t w = 0;
    for (size_t r = 0; r < updaters_.size(); ++r) {
        if (!updaters_[r]) continue;
        updaters_[w] = updaters_[r];
        updaters_[w]->updaterIndex_ = static_cast<int>(w);
        ++w;
    }
    updaters_.resize(w);
    updatersHaveHoles_ = false;
}

// ------------------------------------------------------------------------------- Destroying

void World::Destroy(Object* target, float delay) {
    if (!target || target->id().generation == 0) return;
    // The due time is in game time, so a time scale of 0 holds it back. The Ref lets Tick skip a
    // target that was destroyed in the meantime.
    if (delay > 0.f) {
        delayedDestroy_.push_back({time_.time + delay, Ref<Object>(target)});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        go->destroyRequested_ = true;
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Can't destroy the Transform of '{}'; destroy the object instead",
                       c->name());
            return;
        }
        c->destroyRequested_ = true;
    }
    pendingDestroy_.emplace_back(target);
}

// Callbacks run and the target leaves the world's lists before this returns, but its memory stays
// until FreeDead.
void World::DestroyImmediate(Object* target) {
    if (!target || target->id().generation == 0) return;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        DestroyObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Can't destroy the Transform of '{}'; destroy the object instead",
                       c->name());
            return;
        }
        DestroyComponentNow(c);
    }
}

void World::ProcessDestroys() {
    // OnDisable and OnDestroy may ask for more destroys. Those go into the emptied queue while the
    // batch is walked, and the loop repeats until none are left.
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& ref : batch) {
            Object* o = ref.get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyObjectNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
}

// Works in passes over the subtree: every OnDisable, then every OnDestroy, then the reports to
// systems and the unregistering. An OnDestroy can therefore still reach the other objects of the
// subtree, as none of them is unregistered by this call before the callbacks are done.
void World::DestroyObjectNow(GameObject* go) {
    if (go->dead_) return;
    std::vector<GameObject*> sub;
    CollectSubtree(go, sub);
    for (auto* g : sub) g->destroyRequested_ = true;
    // From 1: [0] is the transform, never a behaviour.
    bool calledBack = false;
    for (auto* g : sub) {
        if (g->dead_) continue;
        for (size_t i = 1; i < g->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get()); b && b->live_) {
                GoDormant(b);
                calledBack = true;
            }
        g->activeInHierarchy_ = false;
    }
    for (auto* g : sub) {
        if (g->dead_) continue;
        for (size_t i = 1; i < g->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get()); b && b->awoken_) {
                // Only behaviours that had their Awake get an OnDestroy, and clearing the flag
                // first keeps a nested destroy from calling it twice.
                b->awoken_ = false;
                Guard("OnDestroy", b, [&] { b->OnDestroy(); });
                calledBack = true;
            }
    }
    // Callbacks may have added children; they go too.
    if (calledBack) {
        sub.clear();
        CollectSubtree(go, sub);
    }
    // Children go before their parents. Systems hear of each object while its components are still
    // registered.
    for (auto it = sub.rbegin(); it != sub.rend(); ++it) {
        GameObject* g = *it;
        if (g->dead_) continue;
        for (auto& s : systems_) {
            for (auto& c : g->components_) s->OnComponentDestroyed(c.get());
            s->OnGameObjectDestroyed(g);
        }
        for (auto& c : g->components_) c->Unregister();
        g->Unregister();
        g->dead_ = true;
    }
    Transform* t = go->transform();
    // Only the top of the subtree is unlinked; the links below it join objects that are dead
    // together.
    if (t->parent_) {
        t->parent_->RemoveChild(t);
        t->parent_ = nullptr;
    } else if (go->scene_) {
        go->scene_->RemoveRoot(t);
    }
    for (auto* g : sub) {
        const size_t idx = g->worldIndex_;
        // Skips an object that has already left objects_, whose worldIndex_ is kNotListed or no
        // longer names its own slot.
        if (idx >= objects_.size() || objects_[idx].get() != g) continue;
        g->worldIndex_ = GameObject::kNotListed;
        dead_.push_back(std::move(objects_[idx]));
        // The last entry fills the gap, so nothing else shifts: taking B out of A, B, C, D moves D
        // to slot 1 and sets its worldIndex_ to 1. The order of objects_ is therefore not the
        // order of creation.
        if (idx + 1 != objects_.size()) {
            objects_[idx] = std::move(objects_.back());
            objects_[idx]->worldIndex_ = idx;
        }
        objects_.pop_back();
    }
}

void World::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    if (!go || go->dead_ || c->id().generation == 0) return;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (b->live_) GoDormant(b);
        if (b->awoken_) {
            b->awoken_ = false;
            Guard("OnDestroy", b, [&] { b->OnDestroy(); });
        }
    }
    for (auto& s : systems_) s->OnComponentDestroyed(c);
    c->Unregister();
    auto& list = go->components_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == c) {
            // Kept in memory until FreeDead, since the destroy may have been asked for by one of
            // the component's own methods. The erase keeps the others in order, with the transform
            // at 0.
            deadComponents_.push_back(std::move(list[i]));
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
}

void World::FreeDead() {
    deadComponents_.clear();
    dead_.clear();
}

void World::UnloadScene(Scene* s) {
    // Systems are told while the scene's objects still exist. The Scene itself stays in scenes_
    // until Tick removes it.
    for (auto& sys : systems_) sys->OnSceneUnloading();
    for (auto* root : s->GetRootGameObjects()) DestroyObjectNow(root);
    s->loaded_ = false;
}

// ---------------------------------------------------------------------------------- Systems

void World::AddSystem(std::type_index key, std::unique_ptr<WorldSystem> sys) {
    WorldSystem* raw = sys.get();
    systemIndex_[key] = raw;
    // Lower priorities come first, and equal ones keep the order they were added in: a new 10
    // among 0, 10, 10, 20 goes just before the 20.
    auto pos = std::upper_bound(systems_.begin(), systems_.end(), raw->Priority(),
                                [](int p, const auto& s) { return p < s->Priority(); });
    systems_.insert(pos, std::move(sys));
}

void World::RunPhase(Phase p) {
    // By index: a system may create another system while it runs.
    for (size_t i = 0; i < systems_.size(); ++i) {
        WorldSystem* s = systems_[i].get();
        try {
            s->OnPhase(p);
        } catch (const std::exception& e) {
            Log::Error("Exception in an engine system: {}", e.what());
        }
    }
}

void World::Post(std::function<void()> work) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(work));
}

// ------------------------------------------------------------------------------- The frame

void World::Tick(double dt) {
    if (dt < 0) dt = 0;
    MakeCurrent();
    inFrame_ = true;
    TimeState& t = time_;
    t.frameCount++;
    t.unscaledDeltaTime = dt;
    // Only game time is capped and scaled. With a cap of 0.1 and a scale of 0.5, a dt of 0.4 moves
    // time by 0.05 but unscaledTime and realtimeSinceStartup by 0.4.
    t.deltaTime = std::min(dt, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += dt;
    t.realtimeSinceStartup += dt;

    // The queue is taken under the lock and run without it, so posted work can post again without
    // a deadlock; that new work runs in the next frame.
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(postMutex_);
        work.swap(posted_);
    }
    for (auto& w : work) Guard("posted work", nullptr, w);
    RunPhase(Phase::EarlyUpdate);

    t.fixedAccumulator += t.deltaTime;
    // What is left over carries to the next frame: with steps of 0.02, a deltaTime of 0.05 gives
    // two steps and leaves 0.01. The 1e-9 lets a step run when the sum falls short by a rounding
    // error, and a step length of 0 must not enter, as the loop would never end.
    while (t.fixedDeltaTime > 0 && t.fixedAccumulator >= t.fixedDeltaTime - 1e-9) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedTimeStep = true;
        RunStarts();
        RunUpdaters(Phase::FixedUpdate);
        RunPhase(Phase::FixedUpdate);
        RunPhase(Phase::Physics);
        RunPhase(Phase::AfterFixedUpdate);
        t.inFixedTimeStep = false;
    }

    // Needed again here, since a short frame may have no fixed step and the phases above may have
    // enabled new behaviours.
    RunStarts();
    RunUpdaters(Phase::Update);
    RunPhase(Phase::Update);
    RunPhase(Phase::AfterUpdate);
    RunPhase(Phase::Animation);
    // Runs after the Animation phase, so LateUpdate sees its results. Behaviours enabled during
    // Update are not started yet and miss this pass.
    RunUpdaters(Phase::LateUpdate);
    RunPhase(Phase::LateUpdate);
    RunPhase(Phase::Render);
    RunPhase(Phase::EndOfFrame);

    if (!delayedDestroy_.empty()) {
        std::vector<Delayed> keep;
        for (auto& d : delayedDestroy_) {
            if (d.at <= t.time) {
                // With no delay this only queues, so delayedDestroy_ doesn't change during the
                // walk; ProcessDestroys below does the work.
                if (Object* o = d.target.get()) Destroy(o);
            } else {
                keep.push_back(d);
            }
        }
        delayedDestroy_.swap(keep);
    }
    ProcessDestroys();

    if (sceneRequested_) {
        // Cleared, and the name copied, before the scene is built, so a load asked for while
        // building is kept for the next frame.
        sceneRequested_ = false;
        std::string name = pendingScene_;
        if (!sceneSource_.Has || !sceneSource_.Has(name)) {
            Log::Error("Scene '{}' couldn't be loaded: no such scene", name);
        } else {
            // The old scene is destroyed and removed before the new one is made, so the two never
            // share objects. An unknown name never gets here, and the current scene stays.
            Scene* old = active_;
            UnloadScene(old);
            ProcessDestroys();
            scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(),
                                         [&](auto& s) { return s.get() == old; }),
                          scenes_.end());
            Scene* fresh = NewScene(name);
            if (!sceneSource_.Build(name)) Log::Error("Scene '{}' failed to build", name);
            sceneLoaded.Raise(fresh);
        }
        ProcessDestroys();
    }
    // The callbacks of this frame have returned by now, so no method of a dead object is still
    // running when its memory goes.
    FreeDead();
    CompactUpdaters();
    inFrame_ = false;
}

// --------------------------------------------------------------------------- Static facades

namespace Time {
namespace {
TimeState* T() {
    World* w = World::Current();
    return w ? &w->time() : nullptr;
}
}  // namespace
float deltaTime() {
    auto* t = T();
    if (!t) return 0;
    // Inside a fixed step the fixed values stand in for the frame's, so the same code can run in
    // FixedUpdate and Update; time() does the same.
    return static_cast<float>(t->inFixedTimeStep ? t->fixedDeltaTime : t->deltaTime);
}
float unscaledDeltaTime() {
    auto* t = T();
    return t ? static_cast<float>(t->unscaledDeltaTime) : 0.f;
}
float time() {
    auto* t = T();
    if (!t) return 0;
    return static_cast<float>(t->inFixedTimeStep ? t->fixedTime : t->time);
}
float unscaledTime() {
    auto* t = T();
    return t ? static_cast<float>(t->unscaledTime) : 0.f;
}
float realtimeSinceStartup() {
    auto* t = T();
    // A float has 24 significant bits, so past 65536 s this moves in steps of about 8 ms. UtcClock
    // reads the double in TimeState instead.
    return t ? static_cast<float>(t->realtimeSinceStartup) : 0.f;
}
float fixedDeltaTime() {
    auto* t = T();
    return t ? static_cast<float>(t->fixedDeltaTime) : 0.02f;
}
float fixedTime() {
    auto* t = T();
    return t ? static_cast<float>(t->fixedTime) : 0.f;
}
float timeScale() {
    auto* t = T();
    return t ? static_cast<float>(t->timeScale) : 1.f;
}
void set_timeScale(float v) {
    // Zero is allowed and stops game time: deltaTime becomes 0, fixed steps cease and delayed
    // destroys wait, while real time goes on.
    if (v < 0) {
        Log::Error("Time scale can't be negative ({})", v);
        return;
    }
    if (auto* t = T()) t->timeScale = v;
}
long frameCount() {
    auto* t = T();
    return t ? t->frameCount : 0;
}
int targetFrameRate() {
    auto* t = T();
    return t ? t->targetFrameRate : -1;
}
void set_targetFrameRate(int fps) {
    if (auto* t = T()) t->targetFrameRate = fps;
}
bool inFixedTimeStep() {
    auto* t = T();
    return t && t->inFixedTimeStep;
}
}  // namespace Time

namespace SceneManager {
void LoadScene(const std::string& name) {
    if (World* w = World::Current()) w->LoadScene(name);
}
Scene* GetActiveScene() {
    World* w = World::Current();
    return w ? w->activeScene() : nullptr;
}
}  // namespace SceneManager

void Destroy(Object* target, float delay) {
    if (World* w = World::Current()) w->Destroy(target, delay);
}
void DestroyImmediate(Object* target) {
    if (World* w = World::Current()) w->DestroyImmediate(target);
}
void DontDestroyOnLoad(GameObject* go) {
    if (World* w = World::Current()) w->DontDestroyOnLoad(go);
}

namespace MainThread {
void Post(std::function<void()> work) {
    // Held until the work is queued, so the world can't end in between. The gate is taken before
    // the world's postMutex_, and Tick takes only the latter, so the two can't block each other.
    std::lock_guard gate(g_postGate);
    World* w = World::Current();
    if (!w) {
        Log::Error("MainThread::Post with no running world; work dropped");
        return;
    }
    w->Post(std::move(work));
}
}  // namespace MainThread

}  // namespace engine
