#pragma once
// The world owns every scene, object and engine system, and runs the frame loop.
//
// One frame, in this order:
//   1. time advances (scaled delta = min(unscaled, maximumDeltaTime) x timeScale)
//   2. EarlyUpdate: work posted from other threads runs, then input and the event system
//   3. fixed steps, as many as the scaled time allows (none at time scale 0), each:
//      Start for new behaviours, FixedUpdate, Physics, AfterFixedUpdate (routines waiting for it)
//   4. Start for new behaviours, then Update
//   5. AfterUpdate: routines, then tweens and delayed calls
//   6. Animation, then LateUpdate, then Render
//   7. EndOfFrame: routines waiting for the frame's end, delayed destroys that are due,
//      destroys requested this frame, then a requested scene load
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/sibling_list.h"

namespace engine {

enum class Phase {
    EarlyUpdate,
    FixedUpdate,
    Physics,
    AfterFixedUpdate,
    Update,
    AfterUpdate,
    Animation,
    LateUpdate,
    Render,
    EndOfFrame,
};

// An engine module that takes part in the frame (tweens, routines, physics, rendering...).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Lower runs first within a phase.
    virtual int Priority() const { return 0; }
    virtual void OnPhase(Phase) {}
    virtual void OnGameObjectDeactivated(GameObject*) {}
    // Called before the object is freed, after its components' OnDestroy.
    virtual void OnGameObjectDestroyed(GameObject*) {}
    virtual void OnComponentDestroyed(Component*) {}
    virtual void OnSceneUnloading() {}
};

class Scene {
public:
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return roots_.size(); }

    int RootIndexOf(const Transform* t) const;
    void MoveRoot(Transform* t, int index);
    void AddRoot(Transform* t);
    void RemoveRoot(Transform* t);

private:
    friend class World;
    std::string name_;
    int handle_ = 0;
    bool loaded_ = true;
    SiblingList roots_;
};

struct TimeState {
    double unscaledDeltaTime = 0;
    double deltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    double fixedTime = 0;
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 1.0 / 3.0;
    double timeScale = 1;
    double fixedAccumulator = 0;
    long frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedTimeStep = false;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the static accessors (Time, SceneManager, GameObject::Create...) address.
    static World* Current();
    void MakeCurrent();

    // Runs one frame of `unscaledDt` seconds.
    void Tick(double unscaledDt);

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    // Scenes
    Scene* activeScene() { return active_; }
    Scene* dontDestroyScene() { return dontDestroy_.get(); }
    std::vector<Scene*> loadedScenes();
    // Replaces the active scene at the end of this frame by the scene the source builds.
    void LoadScene(const std::string& name);
    // Builds a named scene into the active scene; returns false when the name is unknown.
    struct SceneSource {
        std::function<bool(const std::string& name)> Has;
        std::function<bool(const std::string& name)> Build;
    };
    void SetSceneSource(SceneSource source) { sceneSource_ = std::move(source); }
    // Makes `name` the active scene at once, without a source (tests and code-built scenes).
    Scene* NewScene(const std::string& name);
    Event<Scene*> sceneLoaded;
    void DontDestroyOnLoad(GameObject* go);

    // Objects
    GameObject* CreateGameObject(std::string name, Transform* parent, bool rect);
    void Destroy(Object* target, float delay = 0.f);
    void DestroyImmediate(Object* target);
    GameObject* Find(std::string_view name);
    size_t objectCount() const { return objects_.size(); }
    // Every live object, in creation order (for tools and tests).
    std::vector<GameObject*> AllObjects() const;

    // Systems, created on first use.
    template <typename T>
    T& GetSystem() {
        auto key = std::type_index(typeid(T));
        auto it = systemIndex_.find(key);
        if (it != systemIndex_.end()) return *static_cast<T*>(it->second);
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        AddSystem(key, std::move(owned));
        return *raw;
    }
    template <typename T>
    T* FindSystem() {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Thread-safe: runs `work` on the main thread at the start of the next frame.
    void Post(std::function<void()> work);

    // Engine internals used by objects and components.
    void OnAttached(Component* c);
    void OnParentChanged(GameObject* go);
    void ActivateHierarchy(GameObject* go);
    void DeactivateHierarchy(GameObject* go);
    void SetBehaviourEnabled(Behaviour* b, bool value);
    bool InFrame() const { return inFrame_; }

private:
    void AddSystem(std::type_index key, std::unique_ptr<WorldSystem> sys);
    void RunPhase(Phase p);
    void RunStarts();
    void RunUpdaters(Phase p);
    void GoLive(Behaviour* b);
    void GoDormant(Behaviour* b);
    void AwakeAndEnable(Behaviour* b);
    void ProcessDestroys();
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void FreeDead();
    void UnloadScene(Scene* s);
    void CompactUpdaters();

    TimeState time_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> dead_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    std::vector<Ref<Object>> pendingDestroy_;
    struct Delayed {
        double at;
        Ref<Object> target;
    };
    std::vector<Delayed> delayedDestroy_;

    std::vector<Behaviour*> updaters_;
    bool updatersHaveHoles_ = false;
    int iterating_ = 0;
    std::vector<Ref<Behaviour>> pendingStarts_;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    std::unique_ptr<Scene> dontDestroy_;
    int nextSceneHandle_ = 1;
    std::string pendingScene_;
    bool sceneRequested_ = false;
    SceneSource sceneSource_;

    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::unordered_map<std::type_index, WorldSystem*> systemIndex_;

    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    bool inFrame_ = false;
};

// The current world's system T, made on first use; null while no world exists. Class-wide
// engine state (cameras, render settings, screen, audio, physics settings) lives in such systems,
// so two worlds never see each other's.
template <typename T>
T* CurrentSystem() {
    World* w = World::Current();
    return w ? &w->GetSystem<T>() : nullptr;
}

// Every component T of the current world that is live: its object active in the hierarchy and,
// for a behaviour, enabled; in the objects' creation order. A scene-wide search for code that
// holds no reference to what it looks for.
template <typename T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> found;
    World* w = World::Current();
    if (!w) return found;
    for (GameObject* go : w->AllObjects()) {
        if (!go->activeInHierarchy()) continue;
        for (T* c : go->GetComponents<T>()) {
            if constexpr (std::is_base_of_v<Behaviour, T>)
                if (!c->enabled()) continue;
            found.push_back(c);
        }
    }
    return found;
}

// The first of FindObjectsOfType<T>(); null when there is none.
template <typename T>
T* FindObjectOfType() {
    auto all = FindObjectsOfType<T>();
    return all.empty() ? nullptr : all.front();
}

// Static accessors over the current world, in the vocabulary game code uses.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
float time();
float unscaledTime();
float realtimeSinceStartup();
float fixedDeltaTime();
float fixedTime();
float timeScale();
void set_timeScale(float value);
long frameCount();
int targetFrameRate();
void set_targetFrameRate(int fps);
bool inFixedTimeStep();
}  // namespace Time

namespace SceneManager {
void LoadScene(const std::string& name);
Scene* GetActiveScene();
}  // namespace SceneManager

void Destroy(Object* target, float delay = 0.f);
void DestroyImmediate(Object* target);
void DontDestroyOnLoad(GameObject* go);

namespace MainThread {
// Safe from any thread; dropped with an error when no world runs.
void Post(std::function<void()> work);
}  // namespace MainThread

}  // namespace engine
