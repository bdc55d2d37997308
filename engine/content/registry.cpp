#include "engine/content/registry.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry r;
    return r;
}

bool ComponentRegistry::Add(Entry e) {
    for (auto& existing : entries_)
        if (existing.name == e.name) {
            Log::Error("Component type '{}' registered twice", e.name);
            return false;
        }
    entries_.push_back(std::move(e));
    return true;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::string& name) const {
    for (auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& e : entries_) out.push_back(e.name);
    return out;
}

const Operation* ComponentRegistry::FindOperation(const Component* c,
                                                  const std::string& name) const {
    if (!c) return nullptr;
    // The most derived registration wins: the component's own type name first.
    if (const Entry* own = Find(c->TypeName()))
        for (auto& op : own->operations)
            if (op.name == name) return &op;
    for (auto& e : entries_) {
        if (!e.is(c)) continue;
        for (auto& op : e.operations)
            if (op.name == name) return &op;
    }
    return nullptr;
}

bool ComponentRegistry::Invoke(Component* c, const std::string& name, const OpArg& arg) const {
    const Operation* op = FindOperation(c, name);
    if (!op) return false;
    op->call(c, arg);
    return true;
}

int ComponentRegistry::SendMessage(GameObject* go, const std::string& name,
                                   const OpArg& arg) const {
    if (!go) return 0;
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components()) targets.emplace_back(c.get());
    int n = 0;
    for (auto& ref : targets)
        if (Component* c = ref.get(); c && Invoke(c, name, arg)) ++n;
    return n;
}

}  // namespace engine
