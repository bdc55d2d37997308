/*
 * Starts a level's thief and police and carries out its turning points: the key taken, the thief
 * caught, the door unlocked. Busted and UnlockDoor both cancel the police but send the thief into
 * different sequences. Unset thief, police and animator references are skipped.
 */
#include "minigames/stealthmaster/stealth_level_manager.h"

#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "minigames/stealthmaster/stealth_player_behaviour.h"
#include "minigames/stealthmaster/stealth_player_thief_behaviour.h"
#include "minigames/stealthmaster/stealth_police_behaviour.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(StealthLevelManager);

void StealthLevelManager::Reflect(engine::Fields& f) {
    f.Field("_thiefMovementController", _thiefMovementController);
    f.Field("_thiefBehaviour", _thiefBehaviour);
    f.Field("_keyCollider", _keyCollider);
    f.Field("curve", curve);
    f.Field("_environmentAnimator", _environmentAnimator);
    f.Field("_exitPoint", _exitPoint);
    f.Field("_polices", _polices);
}

void StealthLevelManager::Initialize(engine::GameObject* tutorialAnimator) {
    if (auto* thief = _thiefMovementController.get()) {
        // Handed over before the thief's Initialize, so the tutorial object is already in place
        // there; the key flag is cleared first as well.
        thief->TutorialAnimator = engine::Ref<engine::GameObject>(tutorialAnimator);
        if (auto* triggers = _thiefBehaviour.get()) triggers->_haveKey = false;
        thief->Initialize();
    }
    for (auto& police : _polices)
        if (auto* p = police.get()) p->Initialize();
}

void StealthLevelManager::TakeKey() {
    auto* key = _keyCollider.get();
    if (!key) return;
    // Turned off at once, so the key can't be touched again during its tween.
    key->set_enabled(false);
    engine::Ref<engine::GameObject> keyObject(key->gameObject());
    engine::Tween::Scale(key->gameObject(), engine::Vector3(0.f), kKeyVanishTime)
        .SetEase(curve)
        .SetOnComplete([keyObject] {
            // The object may be destroyed before the tween ends, so the Ref is tested first.
            if (keyObject) keyObject->SetActive(false);
        });
}

void StealthLevelManager::Busted() {
    if (auto* thief = _thiefMovementController.get()) {
        thief->set_Mode(StealthMaster::PlayerMode::Busted);
        // Input is cut before the police are cancelled, so the player can't steer a caught thief.
        thief->inputDisabled = true;
    }
    for (auto& police : _polices)
        if (auto* p = police.get()) p->CancelPolice();
    if (auto* triggers = _thiefBehaviour.get()) triggers->busted = true;
    // Comes last, so the sequence starts with the mode, the police and the busted flag already
    // settled.
    if (auto* thief = _thiefMovementController.get()) thief->PlayBustedSequence();
}

void StealthLevelManager::UnlockDoor() {
    if (auto* thief = _thiefMovementController.get())
        thief->PlayCompletedSequence(_exitPoint.get());
    for (auto& police : _polices)
        if (auto* p = police.get()) p->CancelPolice();
    if (auto* env = _environmentAnimator.get()) env->SetTrigger("Completed");
}

}  // namespace GameMechBehaviours::MiniGames
