/*
 * Builds each object around a transform that sits first in its component list, and leaves wider
 * scene work to the current World: creation, lookup by name and switching a subtree on or off.
 * Components enter through Attach, which sets their owner before the world hears of them. With no
 * current world, creation and lookup return null, while flags and component lists still change.
 */
#include "engine/core/game_object.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {
GameObject::RectTransformMaker& RectMaker() {
    // Null until a maker is installed; the constructor then logs an error and falls back to a
    // plain Transform.
    static GameObject::RectTransformMaker make = nullptr;
    return make;
}
}  // namespace

void GameObject::SetRectTransformMaker(RectTransformMaker make) {
    RectMaker() = make;
}

GameObject::GameObject(std::string name, bool rect) {
    set_name(std::move(name));
    std::unique_ptr<Transform> t;
    if (rect) {
        if (RectMaker())
            t = RectMaker()();
        else
            Log::Error("GameObject '{}': no RectTransform type is linked in", this->name());
    }
    // Also covers a maker that returned null, so transform_ is set for every object.
    if (!t) t = std::make_unique<Transform>();
    // The raw pointer must be taken before the move below empties t.
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    World* w = World::Current();
    return w ? w->CreateGameObject(std::move(name), parent, false) : nullptr;
}

GameObject* GameObject::CreateWithRect(std::string name, Transform* parent) {
    World* w = World::Current();
    return w ? w->CreateGameObject(std::move(name), parent, true) : nullptr;
}

GameObject* GameObject::Find(std::string_view name) {
    World* w = World::Current();
    return w ? w->Find(name) : nullptr;
}

Scene* GameObject::scene() const { return scene_; }

void GameObject::set_layer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("GameObject '{}': layer {} is outside 0-31", name(), layer);
        return;
    }
    layer_ = layer;
}

GameObject* GameObject::ParentObject() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || dead_) return;
    activeSelf_ = value;
    GameObject* parent = ParentObject();
    bool parentActive = parent ? parent->activeInHierarchy_ : true;
    // Under an inactive parent the object stays inactive either way, so only its own flag changes.
    if (!parentActive) return;
    World* w = World::Current();
    if (!w) return;
    if (value)
        w->ActivateHierarchy(this);
    else
        w->DeactivateHierarchy(this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner must be set first, since OnAttached may need to reach the object through the
    // component.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    if (World* w = World::Current()) w->OnAttached(raw);
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

}  // namespace engine
