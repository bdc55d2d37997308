#pragma once
// Helpers for the interface tests: author a component's fields from JSON the way a scene file
// would, with references named by a small table instead of paths.
#include <map>
#include <string>

#include "engine/content/reflect.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace UI::Testing {

class NamedRefs final : public engine::RefResolver {
public:
    explicit NamedRefs(std::map<std::string, engine::Object*> objects)
        : objects_(std::move(objects)) {}

    void ReadRef(engine::RefRequest r) override {
        engine::Object* target = nullptr;
        if (r.value && r.value->is_string()) {
            auto it = objects_.find(r.value->get<std::string>());
            if (it != objects_.end()) target = Pick(it->second, r);
        }
        r.assign(target);
    }
    engine::Json WriteRef(engine::Object*) override { return nullptr; }

private:
    static engine::Object* Pick(engine::Object* o, const engine::RefRequest& r) {
        if (!o || r.accepts(o)) return o;
        // A game object named for a component field means its first component of that type.
        if (auto* go = dynamic_cast<engine::GameObject*>(o))
            for (auto& c : go->components())
                if (r.accepts(c.get())) return c.get();
        if (auto* c = dynamic_cast<engine::Component*>(o)) {
            if (r.accepts(c->gameObject())) return c->gameObject();
            if (r.accepts(c->transform())) return c->transform();
        }
        return nullptr;
    }
    std::map<std::string, engine::Object*> objects_;
};

// Reads `json` into the component's authored fields; returns the reader's errors joined.
inline std::string Author(engine::Component* c, engine::Json json,
                          std::map<std::string, engine::Object*> refs = {}) {
    NamedRefs resolver(std::move(refs));
    engine::Fields f(engine::Fields::Mode::Read, &json, &resolver);
    c->Reflect(f);
    std::string errors;
    for (auto& e : f.errors()) errors += e + "\n";
    return errors;
}

}  // namespace UI::Testing
