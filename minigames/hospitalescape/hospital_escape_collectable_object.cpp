/*
 * Decides what happens when the escaper reaches something on a stage. A door is tried against his
 * key and stays in place, while anything else is marked collected, shrunk away and, for an outfit,
 * passed on to his costume change. The delayed steps and tween completions hold Refs and test
 * them, because either object may be gone before they run.
 */
#include "minigames/hospitalescape/hospital_escape_collectable_object.h"

#include "core/feedback/vibration_manager.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "minigames/hospitalescape/hospital_escape_escaper_character_behaviour.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(HospitalEscapeCollectableObject);

void HospitalEscapeCollectableObject::Reflect(engine::Fields& f) {
    f.Field("Collectable", Collectable);
    f.Field("IsHavingAnimator", IsHavingAnimator);
    f.Field("Animator", Animator);
    f.Field("Collider", Collider);
    f.Field("IsCollected", IsCollected);
}

// Only the two outfit kinds can match. A key, a door or a null thief also gives false, so the
// caller must check the kind before reading false as a different outfit.
bool HospitalEscapeCollectableObject::IsOutfitsEqual(
    MiniGames::Collectable collectable, const HospitalEscape_EscaperCharacterBehaviour* thief) {
    if (!thief) return false;
    if (collectable == MiniGames::Collectable::ThiefOutfit) return thief->Outfit == Outfit::Thief;
    if (collectable == MiniGames::Collectable::NurseOutfit) return thief->Outfit == Outfit::Nurse;
    return false;
}

void HospitalEscapeCollectableObject::OnCollected(
    HospitalEscape_EscaperCharacterBehaviour* escaperBehaviour) {
    auto* escaper = escaperBehaviour;
    if (!escaper) return;
    if (!Collider) Collider = engine::Ref<engine::Collider>(GetComponent<engine::Collider>());
    Managers::VibrationManager::Vibrate(HapticKind::LightImpact);
    engine::Ref<HospitalEscape_EscaperCharacterBehaviour> who(escaper);
    if (Collectable == MiniGames::Collectable::Door) {
        // A caught man gets only the vibration; the door neither opens nor confuses him.
        if (escaper->IsCaught) return;
        if (escaper->HasKey) {
            engine::Time::set_timeScale(1.f);
            if (Collider) Collider->set_enabled(false);
            escaper->SetTrigger("Unlock");
            escaper->Unlocking = true;
            // Stand-alone calls: skipped once a restart has taken him away.
            engine::Tween::DelayedCall(kUnlockDelay, [who] {
                if (who) who->OnUnlockDoor();
            });
        } else {
            // Clearing Traversing makes the next FollowPath call empty the queue, so he gives up
            // the rest of the route.
            escaper->Traversing = false;
            escaper->SetTrigger("Confuse");
            engine::Tween::DelayedCall(kHintDelay, [who] {
                if (who) who->ShowHint();
            });
        }
        return;
    }
    if (Collider) Collider->set_enabled(false);
    // OnTriggerEnter skips objects with this flag. The door returns above without setting it, so
    // he can come back with a key.
    IsCollected = true;
    auto* go = gameObject();
    engine::Ref<engine::GameObject> self(go);
    if (IsHavingAnimator) {
        engine::Tween::Scale(go, engine::Vector3(0, 0, 0), kShrinkInPlaceTime)
            .SetEase(engine::Ease::OutCirc)
            .SetOnComplete([self] {
                if (self) self->SetActive(false);
            });
    } else {
        // The target is where he stands at pick-up; it isn't updated if he walks on during the 0.2
        // s.
        engine::Tween::Move(go, escaper->transform()->position(), kFlyTime);
        const bool isKey = Collectable == MiniGames::Collectable::Key;
        engine::Tween::Scale(go, engine::Vector3(0, 0, 0), kFlyTime)
            .SetEase(engine::Ease::OutCirc)
            .SetOnComplete([self, who, isKey] {
                if (self) self->SetActive(false);
                if (isKey && who && who->Key) who->Key->SetActive(true);
            });
    }
    // An outfit he already wears is still collected but doesn't start another costume spin.
    if ((Collectable == MiniGames::Collectable::ThiefOutfit ||
         Collectable == MiniGames::Collectable::NurseOutfit) &&
        !IsOutfitsEqual(Collectable, escaper))
        escaper->ChangeOutfit(Collectable);
}

}  // namespace GameMechBehaviours::MiniGames
