#pragma once
// The micro-game host. For now it keeps the template list and makes sure both micro-game orders
// have one entry per level-order code; opening micro-games arrives with the micro-game base.
#include <vector>

#include "core/levels/micro_games_prefab_list.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace Managers {

class MicroGameSystemManager : public engine::Script {
    ENGINE_COMPONENT(MicroGameSystemManager)
public:
    static MicroGameSystemManager* Instance();

    virtual void Initialize(const MicroGamesPrefabList& list);

protected:
    std::vector<engine::TemplateRef> _microGamePrefabs;
};

}  // namespace Managers
