/*
 * Keeps one entry per component name and uses it to call operations on live components. A call
 * runs from SendMessage through Invoke to FindOperation, and the Operation found there does the
 * downcast and argument conversion itself. An entry must be complete before Add, since the lookups
 * hand out const pointers to it.
 */
#include "engine/content/registry.h"

#include <typeinfo>

#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

// Fills a local registry through Add, not Register: Register calls Get, whose static is still
// being built while this runs. The map pointers survive the return because a moved deque keeps its
// elements in place.
ComponentRegistry ComponentRegistry::WithBuiltins() {
    ComponentRegistry r;
    r.Add(Make<Transform>("Transform", false));
    Entry behaviour = Make<Behaviour>("Behaviour", false);
    Operations<Behaviour> ops(behaviour.operations);
    ops.Add("set_enabled", &Behaviour::set_enabled);
    r.Add(std::move(behaviour));
    return r;
}

ComponentRegistry& ComponentRegistry::Get() {
    // Built in on first use, so registrations from any static initialiser find it ready.
    static ComponentRegistry r = WithBuiltins();
    return r;
}

bool ComponentRegistry::Add(Entry e) {
    if (byName_.count(e.name)) {
        Log::Error("Component type '{}' registered twice", e.name);
        return false;
    }
    const Entry& added = entries_.emplace_back(std::move(e));
    byName_[added.name] = &added;
    // emplace keeps the first entry, so a type registered under two names is found by either name
    // but maps back to the first.
    byType_.emplace(std::type_index(*added.type), &added);
    return true;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

// typeid gives the dynamic type here, and throws when applied to a dereferenced null pointer,
// hence the check.
const ComponentRegistry::Entry* ComponentRegistry::EntryOf(const Component* c) const {
    return c ? FindByType(typeid(*c)) : nullptr;
}

const ComponentRegistry::Entry* ComponentRegistry::FindByType(const std::type_info& type) const {
    auto it = byType_.find(std::type_index(type));
    return it == byType_.end() ? nullptr : it->second;
}

std::string ComponentRegistry::TypeNameOf(const Component* c) const {
    if (!c) return {};
    if (const char* n = c->TypeName(); n && *n) return n;
    const Entry* e = EntryOf(c);
    return e ? e->name : std::string();
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& e : entries_) out.push_back(e.name);
    return out;
}

const Operation* ComponentRegistry::FindOperation(const Component* c,
                                                  const std::string& name) const {
    if (!c) return nullptr;
    // The component's own registration first, so a redefinition in a subclass wins.
    const Entry* own = EntryOf(c);
    if (!own) own = Find(c->TypeName());
    if (own)
        for (auto& op : own->operations)
            if (op.name == name) return &op;
    // Bases are tried in registration order, so if two of them offer the name, the one registered
    // earlier answers.
    for (auto& e : entries_) {
        if (&e == own || !e.is(c)) continue;
        for (auto& op : e.operations)
            if (op.name == name) return &op;
    }
    return nullptr;
}

// False means only that no operation was found. An argument of the wrong kind still makes the
// call, with a fallback such as 0 or nullptr.
bool ComponentRegistry::Invoke(Component* c, const std::string& name, const OpArg& arg) const {
    const Operation* op = FindOperation(c, name);
    if (!op) return false;
    op->call(c, arg);
    return true;
}

int ComponentRegistry::SendMessage(GameObject* go, const std::string& name,
                                   const OpArg& arg) const {
    if (!go) return 0;
    // Over a snapshot of handles: an operation may add or destroy components.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components()) targets.emplace_back(c.get());
    int n = 0;
    for (auto& ref : targets)
        if (Component* c = ref.get(); c && Invoke(c, name, arg)) ++n;
    return n;
}

}  // namespace engine
