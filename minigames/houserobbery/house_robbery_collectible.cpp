/*
 * Turns taps on an object into events for the manager. Initialize binds the references, and
 * GameStarted hooks up the collider, so taps count only from then on. OnObjectSelected then
 * splits: a decoy can answer again and again with FalseCollected, while a true object raises
 * Collected once, at the start of its theft, and AnimFinished when the detector reports an
 * animation event.
 */
#include "minigames/houserobbery/house_robbery_collectible.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "minigames/houserobbery/house_robbery_collectible_collider.h"
#include "minigames/houserobbery/house_robbery_minigame_manager.h"

namespace GameMechBehaviours::MiniGames::HouseRobbery {

ENGINE_REGISTER_COMPONENT(HouseRobberyCollectible);

HouseRobberyCollectibleCollider* HouseRobberyCollectible::collider() const {
    return _collider.get();
}

void HouseRobberyCollectible::Reflect(engine::Fields& f) {
    f.Field("_trueCollectible", _trueCollectible);
    f.Field("_reward", _reward);
    f.Field("_weight", _weight);
}

// A null manager means no GameFinished subscription, and a null image means that nothing lights up
// on a theft; the object can be stolen in both cases.
void HouseRobberyCollectible::Initialize(engine::Transform*, HouseRobberyMinigameManager* manager,
                                         engine::Image* image) {
    _manager = engine::Ref<HouseRobberyMinigameManager>(manager);
    _image = engine::Ref<engine::Image>(image);
    if (manager) {
        manager->GameFinished.Remove(this, &HouseRobberyCollectible::OnGameFinished);
        manager->GameFinished.Add(this, &HouseRobberyCollectible::OnGameFinished);
    }
    _initialized = true;
    auto* collider = GetComponent<HouseRobberyCollectibleCollider>();
    // The collider may sit on a descendant instead of on the object itself.
    if (!collider) collider = GetComponentInChildren<HouseRobberyCollectibleCollider>(true);
    _collider = engine::Ref<HouseRobberyCollectibleCollider>(collider);
    // Decoys stop here with no animator and no detector, so Shake does nothing visible on them and
    // they never raise AnimFinished.
    if (!_trueCollectible) return;
    _animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    _detector = engine::Ref<Utilities::AnimEventTriggerDetector>(
        GetComponent<Utilities::AnimEventTriggerDetector>());
    if (auto* d = _detector.get()) {
        d->AnimEventOccuredNonParam.Remove(this, &HouseRobberyCollectible::OnAnimEvent);
        d->AnimEventOccuredNonParam.Add(this, &HouseRobberyCollectible::OnAnimEvent);
    }
}

void HouseRobberyCollectible::OnGameFinished() {
    if (auto* m = _manager.get())
        m->GameFinished.Remove(this, &HouseRobberyCollectible::OnGameFinished);
    // Blocks further thefts. Decoys still answer taps, since their branch in OnObjectSelected
    // comes before this flag is tested.
    _finished = true;
}

void HouseRobberyCollectible::OnAnimEvent() {
    // The event is passed on whichever clip sent it; the manager takes the first one it hears as
    // the end of the theft.
    AnimFinished.Raise(this);
}

void HouseRobberyCollectible::GameStarted() {
    _started = true;
    if (auto* c = _collider.get()) {
        c->Collected.Remove(this, &HouseRobberyCollectible::OnObjectSelected);
        c->Collected.Add(this, &HouseRobberyCollectible::OnObjectSelected);
    }
}

void HouseRobberyCollectible::Shake() {
    // A stolen object ignores hints, so "Enter" cannot be triggered on top of "Stole".
    if (_collected) return;
    if (_animator) _animator->SetTrigger("Enter");
}

void HouseRobberyCollectible::OnObjectSelected() {
    if (!_trueCollectible) {
        // The target is worked out from the current z, so a tap during a running shake must not
        // start another from a displaced position. At rest at z = 3 the tween aims for 3.2.
        // FalseCollected is raised either way.
        if (!engine::Tween::IsTweening(gameObject())) {
            const float z = transform()->position().z;
            engine::Tween::MoveZ(gameObject(), z + kShakeDepth, kShakeTime)
                .SetEase(engine::Ease::Shake)
                .SetLoopPingPong(1);
        }
        FalseCollected.Raise(this);
        return;
    }
    if (!_initialized || _collected || _finished) return;
    // Set before Collected is raised, so a handler that leads back here is turned away.
    _collected = true;
    if (auto* c = _collider.get())
        c->Collected.Remove(this, &HouseRobberyCollectible::OnObjectSelected);
    if (_animator) _animator->SetTrigger("Stole");
    // Goes out while the animation is only starting; work that must wait for its end belongs on
    // AnimFinished.
    Collected.Raise(this, _reward, _weight);
    if (engine::Image* image = _image.get())
        engine::Tween::Color(image->gameObject(), engine::Color::White(), kLightUpTime);
}

void HouseRobberyCollectible::Unsubscribe() {
    // The references are tested one by one because the other objects may already be gone, or may
    // never have been bound.
    if (auto* c = _collider.get())
        c->Collected.Remove(this, &HouseRobberyCollectible::OnObjectSelected);
    if (auto* d = _detector.get())
        d->AnimEventOccuredNonParam.Remove(this, &HouseRobberyCollectible::OnAnimEvent);
    if (auto* m = _manager.get())
        m->GameFinished.Remove(this, &HouseRobberyCollectible::OnGameFinished);
}

void HouseRobberyCollectible::OnDestroy() {
    Unsubscribe();
}

}  // namespace GameMechBehaviours::MiniGames::HouseRobbery
