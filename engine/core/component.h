#pragma once
// Components live on game objects. Behaviour adds the enabled flag and the lifecycle callbacks;
// Script is the base of the game's own components (the ones that receive per-frame updates).
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
class Routine;
class RoutineHandle;
class Fields;

class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    // A component shares its object's name.
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponents() const;

    // The registered type name (content files use it); empty for unregistered code-only types.
    virtual const char* TypeName() const { return ""; }
    // The authored fields, for loading, cloning and reference remapping (engine/content).
    virtual void Reflect(Fields&) {}

    // Destroy() was called on it or on its object; it still resolves until the end of the frame.
    bool IsBeingDestroyed() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool destroyRequested_ = false;
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool value);
    bool isActiveAndEnabled() const;

    // Lifecycle, in the order the world calls them. Awake once, on the first activation of the
    // object (even while disabled); OnEnable/OnDisable whenever the behaviour goes live or not;
    // Start once, before its first Update; OnDestroy once, if Awake ran.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

protected:
    Behaviour() = default;
    // Only behaviours that ask for it are stepped each frame (scripts do); engine components
    // react to OnEnable/OnDisable and are driven by their own systems.
    bool receivesUpdates_ = false;

private:
    friend class World;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable delivered, OnDisable not yet
    bool started_ = false;
    bool startQueued_ = false;
    int updaterIndex_ = -1;
};

class Script : public Behaviour {
public:
    Script() { receivesUpdates_ = true; }

    // Timed routines run on this component and stop when its object is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Physics callbacks (delivered to every script on the object).
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnParticleCollision(GameObject*) {}
};

}  // namespace engine
