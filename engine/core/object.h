#pragma once
// Every engine object (game objects and their components) is reached through a generational id.
// A Ref<T> is such an id: it is cheap to copy, and it reads as null once its target is destroyed,
// so game code never holds a dangling pointer to something another part of the game destroyed.
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/assert.h"

namespace engine {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    // A number unique to this object for the life of the process.
    uint64_t GetInstanceID() const { return (uint64_t(id_.generation) << 32) | id_.index; }

    const std::string& name() const { return name_; }
    virtual void set_name(std::string n) { name_ = std::move(n); }

    // Looks an id up; nullptr when the object was destroyed (or never lived).
    static Object* Resolve(ObjectId id);

protected:
    // Called by the world when the object dies: its id stops resolving at once.
    void Unregister();
    friend class World;

private:
    ObjectId id_;
    std::string name_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const {
        Object* o = Object::Resolve(id_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    // Reaching through a handle whose object died is a programming error: test the handle first.
    T* operator->() const {
        T* p = get();
        ENGINE_ASSERT(p != nullptr, nullptr);
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

    // A Ref of a base type to a derived one when the target is of that type, else null.
    template <typename U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    ObjectId id_;
};

}  // namespace engine
