#pragma once
// The gate to the tutorial hand. The hand overlay and its phases arrive with the interface; for
// now the manager keeps its switches so the level flow can hide and restart the hand.
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace Managers {

class TutorialManager : public engine::Script {
    ENGINE_COMPONENT(TutorialManager)
public:
    virtual void Initialize();
    static void HideHand();
    static void RestartTutorialHand();

    static bool IsInitialized();
    static bool IsAlreadyFinished();

private:
    void OnLevelSessionStarted();
};

}  // namespace Managers
