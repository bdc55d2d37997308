/*
 * Moves points from the shared popularity total to the border's own count, one per contact
 * callback, and opens the border when that count reaches zero. The opening flag then keeps later
 * contacts from starting a second shrink.
 */
#include "minigames/prototype/tavenly_border_behaviour.h"

#include <string>

#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "minigames/prototype/tavenly_character_behaviour.h"
#include "minigames/prototype/tavenly_popularity_controller.h"
#include "minigames/prototype/tavenly_stat_controller.h"

namespace GameMechBehaviours::MiniGames::Tavenly {

ENGINE_REGISTER_COMPONENT(TavenlyBorderBehaviour);

void TavenlyBorderBehaviour::Reflect(engine::Fields& f) {
    f.Field("RequiredPopularity", RequiredPopularity);
    f.Field("CurrentRequiredPopularity", CurrentRequiredPopularity);
}

void TavenlyBorderBehaviour::OnCollisionStay(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject();
    auto* character = other ? other->GetComponent<TavenlyCharacterBehaviour>() : nullptr;
    // Nothing is owed once the count is paid: the contact while it shrinks is free.
    if (!character || _opening || CurrentRequiredPopularity <= 0) return;
    // Checked before paying, so the border never draws on an empty total: a border asking 5 of a
    // character with 3 stops at 2 and waits for more.
    if (TavenlyPopularityController::Popularity() <= 0) return;
    TavenlyPopularityController::ChangePopularity(-1, false);
    --CurrentRequiredPopularity;
    if (auto* text = RequiredPopularity.get())
        text->set_text(std::to_string(CurrentRequiredPopularity));
    if (CurrentRequiredPopularity > 0) return;
    _opening = true;
    // Kept as a reference and looked up again at the end, since the character may be gone when the
    // 0.2 s shrink finishes.
    engine::Ref<TavenlyCharacterBehaviour> who(character);
    engine::Tween::Scale(gameObject(), engine::Vec3::zero, kShrinkSeconds)
        .SetOnComplete([this, who] {
            if (auto* c = who.get())
                if (auto* hunger = c->HungerinessStat.get()) hunger->Activate();
            gameObject()->SetActive(false);
        });
}

}  // namespace GameMechBehaviours::MiniGames::Tavenly
