/*
 * Plays a zone's response to the character coming in: with a star available, the aura stops
 * emitting and the star shrinks to nothing. StarAvailable is left as it was, so a later entry runs
 * the same steps again.
 */
#include "minigames/prototype/tavenly_interaction_area.h"

#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames::Tavenly {

ENGINE_REGISTER_COMPONENT(TavenlyInteractionArea);

void TavenlyInteractionArea::Reflect(engine::Fields& f) {
    f.Field("AreaType", AreaType);
    f.Field("StarAvailable", StarAvailable);
    f.Field("StarObject", StarObject);
    f.Field("Aura", Aura);
}

void TavenlyInteractionArea::OnCharEnters() {
    if (!StarAvailable) return;
    if (auto* aura = Aura.get()) aura->emission.rateOverTime = 0.f;
    if (auto* star = StarObject.get()) {
        // Switched off before the tween starts, since a clip that animates scale would fight it.
        if (auto* animator = star->GetComponent<engine::Animator>()) animator->set_enabled(false);
        engine::Tween::Scale(star, engine::Vec3::zero, kStarShrinkSeconds)
            .SetEase(engine::Ease::OutBack);
    }
}

}  // namespace GameMechBehaviours::MiniGames::Tavenly
