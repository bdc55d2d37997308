#pragma once
// Component types by name, for content files, and the named operations through which authored
// button bindings, event lists and animation events call into the game.
//
// In the class:            ENGINE_COMPONENT(StampController)
// optionally:              static void RegisterOperations(engine::Operations<StampController>& ops) {
//                              ops.Add("OnAnimEvent", &StampController::OnAnimEvent);
//                          }
// in its .cpp:             ENGINE_REGISTER_COMPONENT(StampController);
//
// An operation takes no argument or one bool, int (or enumeration), float, string or object
// pointer (a GameObject or any component type: an object argument is converted to what the
// operation wants, so a GameObject passed to an operation taking a Transform* gives its transform).
//
// The engine registers "Transform" and "RectTransform" (found by references and "#Type" paths,
// never added from content: their values are the object's "transform" / "rect" blocks) and
// "Behaviour" with the operation "set_enabled".
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <deque>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {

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
    template <typename R>
    void Add(const char* name, R (T::*m)() const) {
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
            if (auto* b = std::get_if<bool>(&a)) return static_cast<P>(*b ? 1 : 0);
            return static_cast<P>(0);
        } else if constexpr (std::is_floating_point_v<P>) {
            if (auto* f = std::get_if<float>(&a)) return static_cast<P>(*f);
            if (auto* i = std::get_if<int>(&a)) return static_cast<P>(*i);
            return P(0);
        } else if constexpr (std::is_same_v<P, std::string>) {
            if (auto* s = std::get_if<std::string>(&a)) return *s;
            return {};
        } else {
            using Pointee = std::remove_const_t<std::remove_pointer_t<P>>;
            auto* o = std::get_if<Object*>(&a);
            if (!o || !*o) return nullptr;
            if (auto* exact = dynamic_cast<Pointee*>(*o)) return exact;
            if constexpr (std::is_same_v<Pointee, GameObject>) {
                if (auto* c = dynamic_cast<Component*>(*o)) return c->gameObject();
            } else if constexpr (std::is_base_of_v<Component, Pointee>) {
                GameObject* go = dynamic_cast<GameObject*>(*o);
                if (!go)
                    if (auto* c = dynamic_cast<Component*>(*o)) go = c->gameObject();
                if (go) return go->GetComponent<Pointee>();
            }
            return nullptr;
        }
    }
    std::vector<Operation>& out_;
};

class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        const std::type_info* type = nullptr;
        std::function<std::unique_ptr<Component>()> create;  // empty when content can't add it
        std::function<bool(const Component*)> is;
        std::vector<Operation> operations;
        // The class declares `static constexpr bool kUnique = true`: a manager the game holds one
        // of; a content load builds its first copy only.
        bool unique = false;
    };

    static ComponentRegistry& Get();
    ComponentRegistry() = default;
    ComponentRegistry(ComponentRegistry&&) = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // `creatable` false: known by name (references, "#Type" paths, operations) but never added
    // from content.
    template <typename T>
    static bool Register(const char* name, bool creatable = true) {
        return Get().Add(Make<T>(name, creatable));
    }

    const Entry* Find(const std::string& name) const;
    // The entry of exactly the component's own type; nullptr when that type isn't registered.
    const Entry* EntryOf(const Component* c) const;
    // The entry registered for exactly this C++ type.
    const Entry* FindByType(const std::type_info& type) const;
    // The registered name of the component's own type ("" when it has none).
    std::string TypeNameOf(const Component* c) const;
    std::vector<std::string> Names() const;

    // The operation `name` of the component's own type or any registered base of it.
    const Operation* FindOperation(const Component* c, const std::string& name) const;
    // Calls it; false (and nothing happens) when the component has no such operation.
    bool Invoke(Component* c, const std::string& name, const OpArg& arg = {}) const;
    // Calls `name` on every component of the object that has it; returns how many did.
    int SendMessage(GameObject* go, const std::string& name, const OpArg& arg = {}) const;

private:
    template <typename T>
    static Entry Make(const char* name, bool creatable) {
        Entry e;
        e.name = name;
        e.type = &typeid(T);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            if (creatable) e.create = [] { return std::make_unique<T>(); };
        e.is = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        if constexpr (requires { T::kUnique; }) e.unique = T::kUnique;
        if constexpr (requires(Operations<T>& o) { T::RegisterOperations(o); }) {
            Operations<T> ops(e.operations);
            T::RegisterOperations(ops);
        }
        return e;
    }
    static ComponentRegistry WithBuiltins();
    bool Add(Entry e);
    // A deque: entries keep their addresses as types register.
    std::deque<Entry> entries_;
    std::unordered_map<std::string, const Entry*> byName_;
    std::unordered_map<std::type_index, const Entry*> byType_;
};

}  // namespace engine

#define ENGINE_COMPONENT_NAMED(T, NAME)                                  \
public:                                                                  \
    static constexpr const char* kTypeName = NAME;                       \
    const char* TypeName() const override { return kTypeName; }          \
                                                                         \
private:
#define ENGINE_COMPONENT(T) ENGINE_COMPONENT_NAMED(T, #T)
#define ENGINE_REGISTRY_CAT2(a, b) a##b
#define ENGINE_REGISTRY_CAT(a, b) ENGINE_REGISTRY_CAT2(a, b)
// Any number per file, each on its own line.
#define ENGINE_REGISTER_COMPONENT(T)                                                   \
    [[maybe_unused]] static const bool ENGINE_REGISTRY_CAT(engine_registered_component_, \
                                                           __LINE__) =                   \
        ::engine::ComponentRegistry::Register<T>(T::kTypeName)
