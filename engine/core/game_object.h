#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    ~GameObject() override;

    // Creates an object in the active scene (under `parent` when given), active, on layer 0.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The same with a RectTransform as its transform (interface objects).
    static GameObject* CreateWithRect(std::string name = "GameObject", Transform* parent = nullptr);
    // How such an object gets its RectTransform: the type belongs to the interface layer above
    // this one, which installs the maker as the program starts.
    using RectTransformMaker = std::unique_ptr<Transform> (*)();
    static void SetRectTransformMaker(RectTransformMaker make);

    // First active object with this name in any loaded scene, in hierarchy order.
    static GameObject* Find(std::string_view name);

    Transform* transform() const { return transform_; }
    Scene* scene() const;

    int layer() const { return layer_; }
    void set_layer(int layer);
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    // For the content loader, which builds components by type name.
    Component* AddComponentInstance(std::unique_ptr<Component> component);

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) out.push_back(t);
        return out;
    }
    // Self first, then descendants depth first in sibling order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](const GameObject* g) {
            found = g->GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitHierarchy(includeInactive, [&](const GameObject* g) {
            for (auto* t : g->GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // Self first, then each ancestor.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* g = this; g; g = g->ParentObject())
            if (includeInactive || g->activeInHierarchy_)
                if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool IsBeingDestroyed() const { return destroyRequested_; }

    // Walks self and descendants depth first, pre-order; `visit` returns false to stop.
    template <typename F>
    bool VisitHierarchy(bool includeInactive, F&& visit) const;

private:
    friend class World;
    friend class Transform;
    GameObject(std::string name, bool rect);
    void Attach(std::unique_ptr<Component> c);
    GameObject* ParentObject() const;

    static constexpr size_t kNotListed = ~size_t(0);

    std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    bool dead_ = false;  // callbacks done, waiting to be freed
    size_t worldIndex_ = kNotListed;  // in the world's list of live objects
};

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}

}  // namespace engine

#include "engine/core/transform.h"

namespace engine {
template <typename F>
bool GameObject::VisitHierarchy(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!visit(this)) return false;
    for (int i = 0; i < transform_->childCount(); ++i)
        if (!transform_->GetChild(i)->gameObject()->VisitHierarchy(includeInactive, visit))
            return false;
    return true;
}
}  // namespace engine
