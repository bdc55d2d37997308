/*
 * Registers the delete button component, which adds no behaviour of its own.
 */
#include "minigames/phonegalleryclean/phone_gallery_delete_button.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(PhoneGallery_DeleteButton);

}  // namespace GameMechBehaviours::MiniGames
