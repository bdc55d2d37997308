#include "minigames/common/hide_on_win.h"

#include "core/levels/mini_game_manager.h"
#include "engine/core/game_object.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(HideOnWin);

void HideOnWin::Start() {
    _manager = GetComponentInParent<MiniGameManager>(true);
}

// Late, so a win asked for in this frame's updates is not drawn with the message still up.
void HideOnWin::LateUpdate() {
    if (MiniGameManager* m = _manager.get(); m && m->IsWinning()) gameObject()->SetActive(false);
}

}  // namespace GameMechBehaviours::MiniGames
