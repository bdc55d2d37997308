/*
 * Sets IsSheLooking when a collider whose object carries DateGirlBehaviour enters the trigger and
 * clears it when such a collider leaves; other colliders and null leave it unchanged.
 */
#include "minigames/chatmaster/chatter_player.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace MiniGames::ChatMaster {

ENGINE_REGISTER_COMPONENT(DateGirlBehaviour);
ENGINE_REGISTER_COMPONENT(ChatterPlayer);

void ChatterPlayer::OnTriggerEnter(engine::Collider* other) {
    if (other && other->GetComponent<DateGirlBehaviour>()) IsSheLooking = true;
}

void ChatterPlayer::OnTriggerExit(engine::Collider* other) {
    if (other && other->GetComponent<DateGirlBehaviour>()) IsSheLooking = false;
}

}  // namespace MiniGames::ChatMaster
