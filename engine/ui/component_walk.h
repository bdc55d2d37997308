#pragma once
// Visiting an object's components of one type without building a list: the interface asks this
// of every ancestor of every widget, every frame.
#include "engine/core/game_object.h"

namespace engine::ui_detail {

// Calls `f(T*)` for each live component of type T on `go`; stops early when `f` returns true.
template <typename T, typename F>
bool AnyComponent(const GameObject* go, F&& f) {
    for (auto& c : go->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsBeingDestroyed())
            if (f(t)) return true;
    return false;
}

}  // namespace engine::ui_detail
