#pragma once
// Marks a photo's delete button; the scene binds the button's click to the photo's DeletePic.
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace GameMechBehaviours::MiniGames {

class PhoneGallery_DeleteButton : public engine::Script {
    ENGINE_COMPONENT(PhoneGallery_DeleteButton)
};

}  // namespace GameMechBehaviours::MiniGames
