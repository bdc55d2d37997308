/*
 * Keeps the base spin as it is, with all six stops equally open.
 */
#include "core/meta_services/soft_wheel.h"

namespace GameMechBehaviours::MicroGames {

ENGINE_REGISTER_COMPONENT(SoftWheel);

void SoftWheel::RotateWheel() {
    Wheel::RotateWheel();
}

}  // namespace GameMechBehaviours::MicroGames
