#pragma once
// The authored steps of a ShirtCleaning level, played one per InvokeCase; past the last one
// nothing happens.
#include <vector>

#include "engine/content/binding.h"
#include "engine/content/reflect.h"

namespace GameMechBehaviours::MiniGames {

struct ScenarioCase {
    std::vector<engine::OperationBinding> calls;
    void Invoke() const { engine::InvokeAll(calls); }
    void Reflect(engine::Fields& f) { f.Field("calls", calls); }
};

class Scenario {
public:
    std::vector<ScenarioCase> Cases;

    void InvokeCase();
    int index() const { return _index; }

    void Reflect(engine::Fields& f) { f.Field("Cases", Cases); }

private:
    int _index = 0;
};

}  // namespace GameMechBehaviours::MiniGames
