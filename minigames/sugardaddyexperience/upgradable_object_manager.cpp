/*
 * Counts purchases and ends the round at the last one. Initialize gathers the objects below this
 * one and listens to their OnUpgraded; the final event shows the finish object, schedules the exit
 * triggers and hands over to the minigame manager. CancelAll goes the other way, from the gun's
 * cancel event to the objects.
 */
#include "minigames/sugardaddyexperience/upgradable_object_manager.h"

#include "core/feedback/vibration_manager.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "minigames/sugardaddyexperience/money_gun_minigame_manager.h"
#include "minigames/sugardaddyexperience/upgradable_object.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(UpgradableObjectManager);

void UpgradableObjectManager::Reflect(engine::Fields& f) {
    f.Field("_triggerOnFinishAnimator1", _triggerOnFinishAnimator1);
    f.Field("TriggerOnFinishAnimator2", TriggerOnFinishAnimator2);
    f.Field("_openOnFinishObject1", _openOnFinishObject1);
}

bool UpgradableObjectManager::Initialize(MoneyGunMinigameManager* manager) {
    _manager = engine::Ref<MoneyGunMinigameManager>(manager);
    // Drops the listeners of an earlier call first, or a purchase would be counted twice.
    for (auto& o : _upgradableObjects)
        if (UpgradableObject* obj = o.get())
            obj->OnUpgraded.Remove(this, &UpgradableObjectManager::OnObjectUpgraded);
    _upgradableObjects.clear();
    for (UpgradableObject* obj : GetComponentsInChildren<UpgradableObject>(true)) {
        _upgradableObjects.emplace_back(obj);
        obj->OnUpgraded.Add(this, &UpgradableObjectManager::OnObjectUpgraded);
    }
    if (_upgradableObjects.empty()) {
        engine::Log::Error("UpgradableObjectManager: no UpgradableObject to buy");
        return false;
    }
    return true;
}

void UpgradableObjectManager::OnObjectUpgraded() {
    // Compares before counting: with three objects the third purchase sees 2 >= 2. Moving the
    // increment above this test would end the round at the second.
    if (_totalUpgraded >= static_cast<int>(_upgradableObjects.size()) - 1) {
        OnFinish();
        if (MoneyGunMinigameManager* m = _manager.get()) m->FinishGame();
    }
    Managers::VibrationManager::ContinuousHaptic(0.65f, 0.65f, 0.2f, this, true);
    ++_totalUpgraded;
}

// The finish object appears at once, while both animators get "Exit" after kFinishExitDelay.
void UpgradableObjectManager::OnFinish() {
    if (engine::GameObject* shown = _openOnFinishObject1.get()) shown->SetActive(true);
    engine::Tween::DelayedCall(gameObject(), kFinishExitDelay, [this] {
        if (engine::Animator* a = TriggerOnFinishAnimator2.get())
            a->SetTrigger(UpgradableObject::kExit);
        if (engine::Animator* a = _triggerOnFinishAnimator1.get())
            a->SetTrigger(UpgradableObject::kExit);
    });
}

// Clears pending "Buy" triggers only; progress and purchases are kept.
void UpgradableObjectManager::CancelAll() {
    for (auto& o : _upgradableObjects)
        if (UpgradableObject* obj = o.get()) obj->CancelHit();
}

}  // namespace GameMechBehaviours::MiniGames
