/*
 * Runs the fight as a loop between taps and animation events. A tap or a cheater's turn only sets
 * an animator trigger; the hit itself is counted when that animation's relay reports it by name,
 * and a later "CanAttack" event lets the same side strike again. Camera events choose which tap
 * handler is attached, and the door's opening starts the move from one phase to the next.
 * Initialize picks the cheater variant and subscribes to the relays, Dispose undoes the
 * subscriptions, and _gameFinished stops further blows from counting.
 */
#include "minigames/moneyslap/characters_controller.h"

#include "core/feedback/vibration_manager.h"
#include "core/game/game_manager.h"
#include "core/game/rewarded_object_manager.h"
#include "core/util/l_tween_extension.h"
#include "core/util/random.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "minigames/moneyslap/money_slap_minigame.h"

namespace GameMechBehaviours::MiniGames::MoneySlap {

ENGINE_REGISTER_COMPONENT(CharactersController);

using Managers::VibrationManager;

namespace {
// Falls back to item 0 while the game manager is not initialized or has no rewarded object
// manager, so a cheater can be chosen without them.
int SelectedItem() {
    if (!GameManager::Initialized()) return 0;
    auto* items = GameManager::RewardedObjectManager();
    return items ? items->GetSelectedItem(MiniGameTypes::SlapKing) : 0;
}

std::string WithRandomVariant(const char* trigger) {
    return trigger + std::to_string(Utilities::Random::Range(1, 4));
}
}  // namespace

void CharactersController::Reflect(engine::Fields& f) {
    f.Field("_cheated", _cheated);
    f.Field("_cheatedPoint", _cheatedPoint);
    f.Field("_dummyCheater", _dummyCheater);
    f.Field("_cheater", _cheater);
    f.Field("_dummyCheaters", _dummyCheaters);
    f.Field("_cheatedHealthBar", _cheatedHealthBar);
    f.Field("_cheaterHealthBar", _cheaterHealthBar);
    f.Field("_doorAnimator", _doorAnimator);
    f.Field("_cameraAnimator", _cameraAnimator);
    f.Field("_cheatedAnimator", _cheatedAnimator);
    f.Field("_womenAnimator", _womenAnimator);
    f.Field("_cheaterAnimators", _cheaterAnimators);
    f.Field("_doorAnimEventTriggerDetector", _doorAnimEventTriggerDetector);
    f.Field("_cameraAnimEventTriggerDetector", _cameraAnimEventTriggerDetector);
    f.Field("_cheatedAnimEventTriggerDetector", _cheatedAnimEventTriggerDetector);
    f.Field("_cheaterAnimEventTriggerDetectors", _cheaterAnimEventTriggerDetectors);
    f.Field("_batParticle", _batParticle);
    f.Field("_kickParticle", _kickParticle);
    f.Field("_doorMaterial", _doorMaterial);
    f.Field("_doorMaps", _doorMaps);
    f.Field("_doorNormalMaps", _doorNormalMaps);
    // The portrait is authored by its sprite's name.
    std::string portrait = _headPortrait ? _headPortrait->name() : std::string();
    f.Field("_headPortrait", portrait);
    // When reading, the sprite changes only if the key is present: a missing key keeps the current
    // portrait, while an empty name clears it.
    if (f.reading() && f.Raw("_headPortrait"))
        _headPortrait = portrait.empty() ? nullptr : engine::Sprite::Load(portrait);
}

void CharactersController::ShowDoorMaps(int hits) {
    engine::MeshRenderer* door = _doorMaterial.get();
    if (!door) return;
    // A negative count becomes a huge size_t here, so the single upper bound check below rejects
    // it too. Both lists must hold the index, or the door keeps both its current textures rather
    // than a mismatched pair.
    const auto index = static_cast<size_t>(hits);
    if (index >= _doorMaps.size() || index >= _doorNormalMaps.size()) {
        engine::Log::Error("MoneySlap: no door map for {} door hits ({} maps, {} normal maps)",
                           hits, _doorMaps.size(), _doorNormalMaps.size());
        return;
    }
    door->material().SetTexture("_MainTex", _doorMaps[index]);
    door->material().SetTexture("_BumpMap", _doorNormalMaps[index]);
}

void CharactersController::SetDoor() {
    ShowDoorMaps(0);
}

void CharactersController::SetActive(engine::GameObject* go, bool value) {
    if (go) go->SetActive(value);
}

// The choice depends on the item being played, not on the animator's place in its list, so hiding
// and showing must pass the same item to reach the same kind of object.
engine::GameObject* CharactersController::VariantObject(engine::Animator* animator,
                                                        int item) const {
    if (!animator) return nullptr;
    if (item == 0) return animator->gameObject();
    engine::Transform* parent = animator->transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

void CharactersController::Initialize(MoneySlapMinigame* moneySlapMinigame,
                                      InputField* inputField) {
    _moneySlapMinigame = moneySlapMinigame;
    _inputField = inputField;
    int item = SelectedItem();
    // The three lists run in parallel, so item 2 needs at least three entries in each. If one list
    // is short, the whole choice drops to item 0, which keeps double, animator and relay from
    // coming from different variants.
    const auto needed = static_cast<size_t>(item) + 1;
    if (_dummyCheaters.size() < needed || _cheaterAnimators.size() < needed ||
        _cheaterAnimEventTriggerDetectors.size() < needed) {
        engine::Log::Error(
            "MoneySlap: item {} has no cheater ({} doubles, {} animators, {} relays); item 0 plays",
            item, _dummyCheaters.size(), _cheaterAnimators.size(),
            _cheaterAnimEventTriggerDetectors.size());
        item = 0;
    }
    // Everything is hidden before the chosen variant is shown; in the reverse order these loops
    // would hide the choice again.
    for (auto& dummy : _dummyCheaters) SetActive(dummy.get(), false);
    for (auto& animator : _cheaterAnimators) SetActive(VariantObject(animator.get(), item), false);

    const auto i = static_cast<size_t>(item);
    // The sizes are checked again because item 0 itself may be absent when a list is empty. The
    // animator and relay then stay null, which the later uses check for.
    if (i < _dummyCheaters.size()) SetActive(_dummyCheaters[i].get(), true);
    _cheaterAnimator = i < _cheaterAnimators.size() ? _cheaterAnimators[i] : nullptr;
    SetActive(VariantObject(_cheaterAnimator.get(), item), true);
    _cheaterAnimEventTriggerDetector = i < _cheaterAnimEventTriggerDetectors.size()
                                           ? _cheaterAnimEventTriggerDetectors[i]
                                           : nullptr;

    if (auto* relay = _cheatedAnimEventTriggerDetector.get())
        relay->AnimEventOccured.Add(
            this, &CharactersController::_cheatedAnimEventTriggerDetector_AnimEventOccured);
    // Only the chosen variant's relay is listened to. It is kept in its own field so that Dispose
    // can remove the handler from that same relay.
    if (auto* relay = _cheaterAnimEventTriggerDetector.get())
        relay->AnimEventOccured.Add(
            this, &CharactersController::_cheaterAnimEventTriggerDetector_AnimEventOccured);
    if (auto* relay = _doorAnimEventTriggerDetector.get())
        relay->AnimEventOccured.Add(
            this, &CharactersController::_doorAnimEventTriggerDetector_AnimEventOccured);
    if (auto* relay = _cameraAnimEventTriggerDetector.get())
        relay->AnimEventOccured.Add(
            this, &CharactersController::_cameraAnimEventTriggerDetector_AnimEventOccured);

    // Triggered after the relays are connected, so that the events of the camera's intro find
    // their handler.
    if (auto* camera = _cameraAnimator.get()) camera->SetTrigger("Enter");
    if (auto* bar = _cheaterHealthBar.get())
        bar->Initialize(item == 1 ? _headPortrait.get() : nullptr);
    if (auto* bar = _cheatedHealthBar.get()) bar->Initialize(nullptr);
    ShowDoorMaps(0);
}

void CharactersController::Dispose() {
    if (auto* relay = _cheatedAnimEventTriggerDetector.get())
        relay->AnimEventOccured.Remove(
            this, &CharactersController::_cheatedAnimEventTriggerDetector_AnimEventOccured);
    if (auto* relay = _cheaterAnimEventTriggerDetector.get())
        relay->AnimEventOccured.Remove(
            this, &CharactersController::_cheaterAnimEventTriggerDetector_AnimEventOccured);
    if (auto* relay = _doorAnimEventTriggerDetector.get())
        relay->AnimEventOccured.Remove(
            this, &CharactersController::_doorAnimEventTriggerDetector_AnimEventOccured);
    if (auto* relay = _cameraAnimEventTriggerDetector.get())
        relay->AnimEventOccured.Remove(
            this, &CharactersController::_cameraAnimEventTriggerDetector_AnimEventOccured);
    if (auto* input = _inputField.get()) {
        // Both tap handlers are removed because disposal can come in either phase, with one or the
        // other attached.
        input->PointerClick.Remove(this, &CharactersController::CheatedHitDoor);
        input->PointerClick.Remove(this, &CharactersController::CheatedHitCheater);
    }
    if (_moveTween) _moveTween->Cancel(false);
    if (_rotateTween) _rotateTween->Cancel(false);
    if (auto* bar = _cheatedHealthBar.get()) bar->Dispose();
    if (auto* bar = _cheaterHealthBar.get()) bar->Dispose();
}

void CharactersController::CloseDummyCheater() {
    SetActive(_dummyCheater.get(), false);
    SetActive(_cheater.get(), true);
}

void CharactersController::MoveCheatedToPoint() {
    // Earlier tweens are cancelled before the references are checked, so a walk in progress stops
    // even when no new one can start. Two walks at once would pull the same object towards
    // different targets.
    if (_moveTween) _moveTween->Cancel(false);
    if (_rotateTween) _rotateTween->Cancel(false);
    engine::GameObject* cheated = _cheated.get();
    engine::Transform* point = _cheatedPoint.get();
    if (!cheated || !point) return;
    // The point's position and angles are read now, so moving the point later does not redirect
    // the walk. Both tweens last kWalkSeconds, which makes the turn end with the arrival.
    _moveTween = Utilities::LTweenExtension::GetWrapped(
        engine::Tween::Move(cheated, point->position(), kWalkSeconds), cheated);
    _rotateTween = Utilities::LTweenExtension::GetWrapped(
        engine::Tween::Rotate(cheated, point->eulerAngles(), kWalkSeconds), cheated);
}

void CharactersController::CheatedHitDoor() {
    if (!_cheatedCanAttack || _gameFinished) return;
    // Closed until the animation sends "CanAttack", so taps made during a swing are dropped rather
    // than queued.
    _cheatedCanAttack = false;
    if (auto* a = _cheatedAnimator.get())
        a->SetTrigger(_doorHitCount < kDoorBlows ? "AttackDoor" : "KickDoor");
}

void CharactersController::DoorGotHit(bool kick) {
    VibrationManager::Vibrate(HapticKind::HeavyImpact);
    // Counted before the trigger name is built, so the first blow plays "Break1" and the third
    // "Break3". A kick after three blows makes it 4, but returns before a "Break4" could be asked
    // for.
    _doorHitCount += 1;
    if (kick) {
        VibrationManager::Vibrate(HapticKind::Success);
        VibrationManager::Vibrate(HapticKind::Success);
        if (auto* door = _doorAnimator.get()) door->SetTrigger("KickOpen");
        return;
    }
    if (auto* door = _doorAnimator.get()) door->SetTrigger("Break" + std::to_string(_doorHitCount));
}

void CharactersController::CheatedHitCheater() {
    if (!_cheatedCanAttack || _gameFinished) return;
    _cheatedCanAttack = false;
    HealthBar* bar = _cheaterHealthBar.get();
    // This check only chooses the animation; health changes in CheaterGotHit when the blow lands.
    // When the bar cannot take another 20 points, or there is no bar, the blow is the finisher and
    // taps are detached at once.
    if (bar && bar->CanTakeDamage(kCheatedDamage)) {
        if (auto* a = _cheatedAnimator.get()) a->SetTrigger(WithRandomVariant("Hit"));
        return;
    }
    if (auto* input = _inputField.get())
        input->PointerClick.Remove(this, &CharactersController::CheatedHitCheater);
    if (auto* a = _cheatedAnimator.get()) a->SetTrigger("FinishHim");
}

void CharactersController::CheaterGotHit() {
    if (_gameFinished) return;
    VibrationManager::Vibrate(HapticKind::HeavyImpact);
    HealthBar* bar = _cheaterHealthBar.get();
    // TakeDamage returning false means the cheater is still standing. A missing bar skips this
    // branch, so the first hit then kills, in line with the finisher chosen in CheatedHitCheater.
    if (bar && !bar->TakeDamage(kCheatedDamage)) {
        if (auto* a = _cheaterAnimator.get()) a->SetTrigger("GotHit");
        return;
    }
    if (auto* input = _inputField.get())
        input->PointerClick.Remove(this, &CharactersController::CheatedHitCheater);
    VibrationManager::Vibrate(HapticKind::Success);
    VibrationManager::Vibrate(HapticKind::Success);
    if (auto* a = _cheaterAnimator.get()) a->SetTrigger("Die");
    // A win is reported here, at the death blow, with a delay of 2.85; a loss is instead concluded
    // when the player's "Dead" event arrives.
    if (auto* game = _moneySlapMinigame.get()) game->FinishMiniGame(true, kWinFinishDelay);
    _gameFinished = true;
}

// Called when the fight opens and after each "CanAttack" from the cheater's relay, which makes the
// strikes repeat without any tap. The loop ends once _gameFinished is set, since no new trigger is
// then sent.
void CharactersController::CheaterHitCheated() {
    if (!_cheaterCanAttack || _gameFinished) return;
    _cheaterCanAttack = false;
    if (auto* a = _cheaterAnimator.get()) a->SetTrigger(WithRandomVariant("Hit"));
}

void CharactersController::CheatedGotHit() {
    if (_gameFinished) return;
    VibrationManager::Vibrate(HapticKind::MediumImpact);
    HealthBar* bar = _cheatedHealthBar.get();
    // With 100 points, six blows of 15 leave 10, and the seventh takes more than remains. A
    // missing bar makes the first blow deadly.
    if (bar && !bar->TakeDamage(kCheaterDamage)) {
        if (auto* a = _cheatedAnimator.get()) a->SetTrigger("GotHit");
        return;
    }
    if (auto* input = _inputField.get())
        input->PointerClick.Remove(this, &CharactersController::CheatedHitCheater);
    _cheaterCanAttack = false;
    VibrationManager::Vibrate(HapticKind::Failure);
    if (auto* a = _cheatedAnimator.get()) a->SetTrigger("Die");
    _gameFinished = true;
}

void CharactersController::Emit(engine::ParticleSystem* particles) {
    if (particles) particles->Emit(kHitParticles);
}

void CharactersController::_cameraAnimEventTriggerDetector_AnimEventOccured(
    const std::string& name) {
    // The double is swapped for the real cheater before listeners hear that the door phase has
    // begun.
    if (name == "Phase1Started") {
        CloseDummyCheater();
        if (auto* input = _inputField.get())
            input->PointerClick.Add(this, &CharactersController::CheatedHitDoor);
        Phase1Started.Raise();
    } else if (name == "Phase2Started") {
        if (HealthBar* bar = _cheatedHealthBar.get())
            if (engine::Transform* panel = bar->transform()->parent())
                if (auto* a = panel->gameObject()->GetComponent<engine::Animator>())
                    a->SetTrigger("Enter");
        if (auto* input = _inputField.get()) {
            // The handlers are exchanged, not stacked, so that a tap in the room cannot also swing
            // at the door.
            input->PointerClick.Remove(this, &CharactersController::CheatedHitDoor);
            input->PointerClick.Add(this, &CharactersController::CheatedHitCheater);
        }
        // The last door blow closed this flag, so it is reopened for the fight whether or not that
        // animation sent "CanAttack".
        _cheatedCanAttack = true;
        Phase2Started.Raise();
        // Comes after the event, so listeners learn of the phase before the cheater's first
        // strike.
        CheaterHitCheated();
    }
}

void CharactersController::_doorAnimEventTriggerDetector_AnimEventOccured(const std::string& name) {
    if (name != "DoorOpened") return;
    if (auto* a = _cheatedAnimator.get()) a->SetTrigger("WalkInside");
    if (auto* a = _cheaterAnimator.get()) a->SetTrigger("Busted");
    if (auto* a = _womenAnimator.get()) a->SetTrigger("Run");
    // The fight does not start here; it waits for the camera's own "Phase2Started" event.
    if (auto* a = _cameraAnimator.get()) a->SetTrigger("Transition");
    MoveCheatedToPoint();
}

void CharactersController::_cheatedAnimEventTriggerDetector_AnimEventOccured(
    const std::string& name) {
    if (name == "HitDoor") {
        // Must precede ShowDoorMaps, which uses the count raised here: the first blow shows map 1.
        // The kick changes no maps, since its look comes from the door's "KickOpen" animation.
        DoorGotHit(false);
        Emit(_batParticle.get());
        ShowDoorMaps(_doorHitCount);
    } else if (name == "KickDoor") {
        DoorGotHit(true);
        Emit(_kickParticle.get());
    } else if (name == "HitGuy" || name == "KickGuy") {
        CheaterGotHit();
        // Particles are emitted even when CheaterGotHit ignored the blow because the fight was
        // already decided.
        Emit(_batParticle.get());
    } else if (name == "CanAttack") {
        _cheatedCanAttack = true;
    } else if (name == "Dead") {
        // Only the player's death opens the rewarded popup. The cheater's "Dead" event raises
        // GameFinished alone, as FinishMiniGame was already called at the death blow.
        GameFinished.Raise();
        if (auto* game = _moneySlapMinigame.get()) game->OpenRewardedPopup();
    }
}

void CharactersController::_cheaterAnimEventTriggerDetector_AnimEventOccured(
    const std::string& name) {
    if (name == "HitGuy") {
        CheatedGotHit();
    } else if (name == "CanAttack") {
        // The flag must be set before the call, which returns at once while it is false.
        _cheaterCanAttack = true;
        CheaterHitCheated();
    } else if (name == "Dead") {
        GameFinished.Raise();
    }
}

}  // namespace GameMechBehaviours::MiniGames::MoneySlap
