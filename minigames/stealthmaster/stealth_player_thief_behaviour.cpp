/*
 * Sorts what the thief's trigger touches and passes each contact on: to the level and manager for
 * key and door, to the officer for a statue, to the coin itself for a pick-up. The key contact
 * sets `_haveKey`, which the door test needs, and the first door contact that wins sets
 * `completed` so that it cannot win twice. The key on his back grows in on pick-up and shrinks
 * away at the door.
 */
#include "minigames/stealthmaster/stealth_player_thief_behaviour.h"

#include "core/feedback/vibration_manager.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "minigames/stealthmaster/stealth_coin_behaviour.h"
#include "minigames/stealthmaster/stealth_level_manager.h"
#include "minigames/stealthmaster/stealth_master_mini_game_manager.h"
#include "minigames/stealthmaster/stealth_player_behaviour.h"
#include "minigames/stealthmaster/stealth_police_behaviour.h"
#include "minigames/stealthmaster/thief_clothes_controller.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(StealthPlayerThiefBehaviour);

void StealthPlayerThiefBehaviour::Reflect(engine::Fields& f) {
    f.Field("_movement", _movement);
    f.Field("_backKey", _backKey);
    f.Field("_curve", _curve);
    f.Field("_clothesController", _clothesController);
}

void StealthPlayerThiefBehaviour::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* go = other->gameObject();
    auto* manager = StealthMasterMiniGameManager::Instance();
    if (go->layer() == kKeyLayer) {
        if (auto* level = manager ? manager->currentLevel() : nullptr) level->TakeKey();
        PlayerTakeKey();
        _haveKey = true;
        return;
    }
    // Without the key, or after the round is decided, a door contact falls through to the tests
    // below.
    if (other->CompareTag("Door") && _haveKey && !busted && !completed) {
        go->set_layer(0);
        if (manager) manager->PlayerWin();
        completed = true;
        RemoveBackKey();
        return;
    }
    if (go->layer() == kPoliceLayer) {
        auto* movement = _movement.get();
        // Only a statue turns the officer back. In other modes the contact goes on to the coin
        // test, and catching the thief is left to the officer's own trigger.
        if (movement && movement->Mode() == StealthMaster::PlayerMode::Stone) {
            // The collider may sit on a child of the officer, so the search goes up through the
            // parents.
            if (auto* police = go->GetComponentInParent<StealthPoliceBehaviour>())
                police->HitSomewhere();
            return;
        }
    }
    if (auto* coin = go->GetComponent<StealthCoinBehaviour>()) {
        Managers::VibrationManager::Vibrate(HapticKind::MediumImpact);
        coin->Collect();
    }
}

void StealthPlayerThiefBehaviour::PlayerTakeKey() {
    Managers::VibrationManager::Vibrate(HapticKind::MediumImpact);
    auto* key = _backKey.get();
    if (!key) return;
    // The scale is read before it is zeroed because it is the tween's goal. Zeroing before
    // activation keeps the key from flashing up at full size.
    const engine::Vector3 scale = key->transform()->localScale();
    key->transform()->set_localScale(engine::Vector3(0.f));
    key->SetActive(true);
    engine::Tween::Scale(key, scale, kBackKeyTime).SetEase(_curve);
}

void StealthPlayerThiefBehaviour::RemoveBackKey() {
    auto* key = _backKey.get();
    if (!key) return;
    engine::Ref<engine::GameObject> keyRef(key);
    engine::Tween::Scale(key, engine::Vector3(0.f), kBackKeyTime)
        .SetEase(engine::Ease::InOutQuad)
        .SetOnComplete([keyRef] {
            if (keyRef) keyRef->SetActive(false);
        });
}

}  // namespace GameMechBehaviours::MiniGames
