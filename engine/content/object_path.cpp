/*
 * Turns live objects and C++ types into message text: DescribeObject picks the form by dynamic
 * type and builds on ObjectPath's walk up the parents, while TypeLabel works from type information
 * alone.
 */
#include "engine/content/object_path.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/game_object.h"

namespace engine {

std::string ObjectPath(const GameObject* go) {
    if (!go) return "null";
    // The walk runs from leaf to root, so names are gathered as pointers and joined in reverse:
    // Leaf, Child, Root becomes "/Root/Child/Leaf".
    std::vector<const std::string*> names;
    for (const Transform* t = go->transform(); t; t = t->parent())
        names.push_back(&t->gameObject()->name());
    std::string out;
    for (auto it = names.rbegin(); it != names.rend(); ++it) out += "/" + **it;
    return out;
}

std::string DescribeObject(const Object* o) {
    if (!o) return "null";
    if (auto* go = dynamic_cast<const GameObject*>(o)) return ObjectPath(go);
    if (auto* c = dynamic_cast<const Component*>(o)) {
        std::string type = ComponentRegistry::Get().TypeNameOf(c);
        return ObjectPath(c->gameObject()) + "#" + (type.empty() ? "?" : type);
    }
    return "'" + o->name() + "'";
}

std::string TypeLabel(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so the deleter has to be std::free.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                             std::free);
    std::string name = status == 0 && d ? d.get() : type.name();
    if (name.rfind("engine::", 0) == 0) name.erase(0, 8);
    return name;
}

}  // namespace engine
