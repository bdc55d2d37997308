/*
 * Shows one of the box's two emoji for a given status and grows it with a tween; an unset emoji is
 * skipped.
 */
#include "minigames/suspiciouspartner/ui_box_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(UIBoxBehaviour);

void UIBoxBehaviour::Reflect(engine::Fields& f) {
    f.Field("_angel", _angel);
    f.Field("_angry", _angry);
}

void UIBoxBehaviour::OpenEmoji(StateOfSuspicion status) {
    // Anything but Cheater falls to the angel.
    engine::GameObject* emoji = status == StateOfSuspicion::Cheater ? _angry.get() : _angel.get();
    if (!emoji) return;
    emoji->SetActive(true);
    engine::Tween::Scale(emoji, {kOpenScale, kOpenScale, kOpenScale}, kOpenSeconds);
}

}  // namespace GameMechBehaviours::MiniGames
