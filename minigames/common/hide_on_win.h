#pragma once
// On a minigame's hint, or any other message that only means something during play: the object
// goes the moment its minigame has been won (the win, not the end of its delay), so it does not
// stay over the celebration and the level-end screen. A loss keeps it for the second chance.
// The minigame is the nearest MiniGameManager above the object; without one nothing happens.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace GameMechBehaviours::MiniGames {

class MiniGameManager;

class HideOnWin : public engine::Script {
    ENGINE_COMPONENT(HideOnWin)
public:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<MiniGameManager> _manager;
};

}  // namespace GameMechBehaviours::MiniGames
