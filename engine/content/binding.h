#pragma once
// An authored call of a named operation: what a button's click list or an event field holds.
//
//     { "target": "../Panel#PanelController", "method": "Open", "arg": 2 }
//
// "target" is a reference path: a game object, or one of its components with "#Type". On a game
// object the operation is looked up on its components in order (the first that has it runs);
// "SetActive" (bool) works on the object itself. "arg" is a bool, number, string, or
// {"ref": "<path>"} for an object argument; absent for operations that take none.
#include <string>
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"

namespace engine {

struct OperationBinding {
    Ref<Object> target;
    std::string method;
    // bool, int, float or string; std::monostate when none was authored.
    OpArg arg;
    // The object argument, used when `objectArgument` is set.
    Ref<Object> objectArg;
    bool objectArgument = false;

    void Reflect(Fields& f);
    // Calls the operation; false, with an error logged, when the target is gone or has no
    // operation of that name.
    bool Invoke() const;
    // Why Invoke would fail on the current target, or "" when it would run.
    std::string Problem() const;

    OpArg argument() const;
};

// Calls every binding in order; a binding that fails is logged and the rest still run.
void InvokeAll(const std::vector<OperationBinding>& bindings);

}  // namespace engine
