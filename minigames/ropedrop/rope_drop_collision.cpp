/*
 * Gives each kind of touched object its own response, separate from what happens to the climber.
 * RopeDropCharacter calls OnHit before handling the same type itself, so a new type needs a case
 * in both switches.
 */
#include "minigames/ropedrop/rope_drop_collision.h"

#include "core/feedback/vibration_manager.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(RopeDropCollision);

void RopeDropCollision::Reflect(engine::Fields& f) {
    f.Field("CollisionType", CollisionType);
    f.Field("_animator", _animator);
    f.Field("_particleSystem", _particleSystem);
}

void RopeDropCollision::OnHit() {
    using Managers::VibrationManager;
    switch (CollisionType) {
        case CollisionTypes::Die:
            // Deadly objects without an animator still give the haptic, and the climber still
            // dies.
            if (_animator) _animator->SetTrigger("Die");
            VibrationManager::Vibrate(HapticKind::Failure);
            break;
        case CollisionTypes::Coin:
            if (_animator) _animator->SetTrigger("Coin");
            if (_particleSystem) _particleSystem->SetActive(true);
            VibrationManager::Vibrate();
            break;
        // Silent here because the climber plays the success haptic himself.
        case CollisionTypes::FinishLine:
            break;
        case CollisionTypes::Pants:
        case CollisionTypes::Shirt:
            // Hiding the garment makes it look taken and keeps it from being picked up twice.
            gameObject()->SetActive(false);
            VibrationManager::Vibrate(HapticKind::Success);
            break;
        case CollisionTypes::Awning:
            VibrationManager::Vibrate(HapticKind::Failure);
            break;
    }
}

}  // namespace GameMechBehaviours::MiniGames
