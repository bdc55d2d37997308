#pragma once
// Holds the scene's asset owner; the haptics facade runs its timers on this object.
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace Managers {

class AssetsManager : public engine::Script {
    ENGINE_COMPONENT(AssetsManager)
public:
    static AssetsManager* Instance();
    // The game manager sets the instance the same way at start-up.
    static void SetInstance(AssetsManager* manager);

    virtual void Initialize();
};

}  // namespace Managers
