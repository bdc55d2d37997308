#pragma once
// Reports its own first frame. A handler added after that is called at once and not kept, so a
// late subscriber hears the start exactly once too.
#include <functional>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

class BehaviourStartTracker : public engine::Script {
    ENGINE_COMPONENT(BehaviourStartTracker)
public:
    void Start() override;

    bool isStarted() const { return _isStarted; }
    // An empty token when the handler ran at once.
    engine::EventToken AddStarted(std::function<void()> handler, const void* owner = nullptr);
    bool RemoveStarted(engine::EventToken token) { return _started.Remove(token); }

private:
    bool _isStarted = false;
    engine::Event<> _started;
};
