#pragma once
// A component without data or behaviour: plain service objects run their timed routines on one,
// so the routines live and die with its object.
#include "engine/content/registry.h"
#include "engine/core/component.h"

class RoutineHost : public engine::Script {
    ENGINE_COMPONENT(RoutineHost)
};
