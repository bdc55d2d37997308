#pragma once
// An event a scene wires up: its authored calls of named operations run first, then the
// listeners code added. Components that raise one list its bindings in their Reflect.
#include <vector>

#include "engine/content/binding.h"
#include "engine/core/event.h"

namespace GameMechBehaviours::MiniGames {

class SceneEvent : public engine::Event<> {
public:
    void Invoke() const;
    // The authored calls.
    std::vector<engine::OperationBinding> bindings;
};

}  // namespace GameMechBehaviours::MiniGames
