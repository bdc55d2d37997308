/*
 * Collect shrinks the collider's object to nothing, then reports the coin to the level's manager
 * and hides it.
 */
#include "minigames/stealthmaster/stealth_coin_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "minigames/stealthmaster/stealth_master_mini_game_manager.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(StealthCoinBehaviour);

void StealthCoinBehaviour::Reflect(engine::Fields& f) {
    f.Field("_collider", _collider);
    f.Field("_curve", _curve);
}

void StealthCoinBehaviour::Collect() {
    auto* collider = _collider.get();
    if (!collider) return;
    // Turned off before the tween, so the shrinking coin makes no further contacts.
    collider->set_enabled(false);
    engine::Ref<engine::GameObject> coin(gameObject());
    engine::Tween::Scale(collider->gameObject(), engine::Vector3(0.f), kVanishTime)
        .SetEase(_curve)
        .SetOnComplete([coin] {
            // Looked up at completion, since the manager may have changed during the tween.
            if (auto* manager = StealthMasterMiniGameManager::Instance()) manager->TakeCoin();
            if (coin) coin->SetActive(false);
        });
}

}  // namespace GameMechBehaviours::MiniGames
