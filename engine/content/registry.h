#pragma once
// Component types by name, for content files, and the named operations through which authored
// button bindings, event lists and animation events call into the game.
//
// In the class:            ENGINE_COMPONENT(StampController)
// optionally:              static void RegisterOperations(engine::Operations<StampController>& ops) {
//                              ops.Add("OnAnimEvent", &StampController::OnAnimEvent);
//                          }
// in its .cpp:             ENGINE_REGISTER_COMPONENT(StampController);
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class GameObject;

using OpArg = std::variant<std::monostate, bool, int, float, std::string, Object*>;

struct Operation {
    std::string name;
    // "none", "bool", "int", "float", "string" or "object"
    std::string argKind;
    std::function<void(Component*, const OpArg&)> call;
};

template <typename T>
class Operations {
public:
    explicit Operations(std::vector<Operation>& out) : out_(out) {}

    template <typename R>
    void Add(const char* name, R (T::*m)()) {
        out_.push_back({name, "none", [m](Component* c, const OpArg&) { (static_cast<T*>(c)->*m)(); }});
    }
    template <typename R, typename A>
    void Add(const char* name, R (T::*m)(A)) {
        using P = std::remove_cvref_t<A>;
        out_.push_back({name, KindOf<P>(), [m](Component* c, const OpArg& a) {
                            (static_cast<T*>(c)->*m)(Convert<P>(a));
                        }});
    }

private:
    template <typename P>
    static const char* KindOf() {
        if constexpr (std::is_same_v<P, bool>) return "bool";
        else if constexpr (std::is_integral_v<P> || std::is_enum_v<P>) return "int";
        else if constexpr (std::is_floating_point_v<P>) return "float";
        else if constexpr (std::is_same_v<P, std::string>) return "string";
        else if constexpr (std::is_pointer_v<P>) return "object";
        else static_assert(sizeof(P) == 0, "unsupported operation argument");
    }
    template <typename P>
    static P Convert(const OpArg& a) {
        if constexpr (std::is_same_v<P, bool>) {
            if (auto* b = std::get_if<bool>(&a)) return *b;
            if (auto* i = std::get_if<int>(&a)) return *i != 0;
            return false;
        } else if constexpr (std::is_integral_v<P> || std::is_enum_v<P>) {
            if (auto* i = std::get_if<int>(&a)) return static_cast<P>(*i);
            if (auto* f = std::get_if<float>(&a)) return static_cast<P>(static_cast<int>(*f));
            return static_cast<P>(0);
        } else if constexpr (std::is_floating_point_v<P>) {
            if (auto* f = std::get_if<float>(&a)) return static_cast<P>(*f);
            if (auto* i = std::get_if<int>(&a)) return static_cast<P>(*i);
            return P(0);
        } else if constexpr (std::is_same_v<P, std::string>) {
            if (auto* s = std::get_if<std::string>(&a)) return *s;
            return {};
        } else {
            using Pointee = std::remove_pointer_t<P>;
            if (auto* o = std::get_if<Object*>(&a)) return dynamic_cast<Pointee*>(*o);
            return nullptr;
        }
    }
    std::vector<Operation>& out_;
};

class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
        std::function<bool(const Component*)> is;
        std::vector<Operation> operations;
    };

    static ComponentRegistry& Get();

    template <typename T>
    static bool Register(const char* name) {
        Entry e;
        e.name = name;
        if constexpr (!std::is_abstract_v<T>) e.create = [] { return std::make_unique<T>(); };
        e.is = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        if constexpr (requires(Operations<T>& o) { T::RegisterOperations(o); }) {
            Operations<T> ops(e.operations);
            T::RegisterOperations(ops);
        }
        return Get().Add(std::move(e));
    }

    const Entry* Find(const std::string& name) const;
    std::vector<std::string> Names() const;

    // The operation `name` of the component's own type or any registered base of it.
    const Operation* FindOperation(const Component* c, const std::string& name) const;
    // Calls it; false (and nothing happens) when the component has no such operation.
    bool Invoke(Component* c, const std::string& name, const OpArg& arg = {}) const;
    // Calls `name` on every component of the object that has it; returns how many did.
    int SendMessage(GameObject* go, const std::string& name, const OpArg& arg = {}) const;

private:
    bool Add(Entry e);
    std::vector<Entry> entries_;
};

}  // namespace engine

#define ENGINE_COMPONENT_NAMED(T, NAME)                                  \
public:                                                                  \
    static constexpr const char* kTypeName = NAME;                       \
    const char* TypeName() const override { return kTypeName; }          \
                                                                         \
private:
#define ENGINE_COMPONENT(T) ENGINE_COMPONENT_NAMED(T, #T)
#define ENGINE_REGISTER_COMPONENT(T)                                     \
    [[maybe_unused]] static const bool engine_registered_component_ =    \
        ::engine::ComponentRegistry::Register<T>(T::kTypeName)
