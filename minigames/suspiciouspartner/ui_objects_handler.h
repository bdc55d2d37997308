#pragma once
// The row of emoji boxes, one per piece of evidence in the order they are revealed.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "minigames/suspiciouspartner/state_of_suspicion.h"

namespace GameMechBehaviours::MiniGames {

class UIBoxBehaviour;

class UIObjectsHandler : public engine::Script {
    ENGINE_COMPONENT(UIObjectsHandler)
public:
    void OneMoreObjectSeen(int index, StateOfSuspicion status);

    const std::vector<engine::Ref<UIBoxBehaviour>>& Boxes() const { return _uiBoxes; }

    void Reflect(engine::Fields& f) override;

private:
    std::vector<engine::Ref<UIBoxBehaviour>> _uiBoxes;
};

}  // namespace GameMechBehaviours::MiniGames
