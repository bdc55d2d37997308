/*
 * Registers the countdown's set, start and destroy calls as named operations.
 */
#include "minigames/phonegalleryclean/phone_gallery_timer_behaviour.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(PhoneGallery_TimerBehaviour);

void PhoneGallery_TimerBehaviour::RegisterOperations(
    engine::Operations<PhoneGallery_TimerBehaviour>& ops) {
    // The operations table wants members of this class itself.
    using T = PhoneGallery_TimerBehaviour;
    // The casts turn pointers to inherited members, such as Set, into pointers to members of this
    // class.
    ops.Add("Set", static_cast<void (T::*)(bool)>(&T::Set));
    ops.Add("StartTimer", static_cast<void (T::*)()>(&T::StartTimer));
    ops.Add("DestroyTimer", static_cast<void (T::*)()>(&T::DestroyTimer));
}

}  // namespace GameMechBehaviours::MiniGames
