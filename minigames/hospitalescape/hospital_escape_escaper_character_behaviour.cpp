/*
 * Moves the escaper along a queue of nodes and turns what he touches into events for the level.
 * FollowPath starts one segment per call and is called again by its completion until the queue is
 * empty; then it may puff him back or walk him to an end object. Trigger contacts arrive between
 * these steps, so the two sides meet through shared flags: Traversing stops the walk, WillRespawn
 * sends him back, Unlocking keeps a door from being tried twice and IsCaught ends pick-ups.
 */
#include "minigames/hospitalescape/hospital_escape_escaper_character_behaviour.h"

#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "minigames/hospitalescape/animator_event_trigger_controller.h"
#include "minigames/hospitalescape/hospital_escape_collectable_object.h"
#include "minigames/hospitalescape/hospital_escape_nurse_behaviour.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(HospitalEscape_EscaperCharacterBehaviour);

void HospitalEscape_EscaperCharacterBehaviour::Reflect(engine::Fields& f) {
    f.Field("AnimatorEventTriggerController", AnimatorEventTriggerController);
    f.Field("Traversing", Traversing);
    f.Field("Unlocking", Unlocking);
    f.Field("IsCaught", IsCaught);
    f.Field("HasKey", HasKey);
    f.Field("WillRespawn", WillRespawn);
    f.Field("IsEscaped", IsEscaped);
    f.Field("Key", Key);
    f.Field("DrawerStartPoint", DrawerStartPoint);
    f.Field("PuffParent", PuffParent);
    f.Field("Animator", Animator);
    f.Field("ThiefAnimator", ThiefAnimator);
    f.Field("PoliceCostumeAnimator", PoliceCostumeAnimator);
    f.Field("Outfit", Outfit);
}

const char* HospitalEscape_EscaperCharacterBehaviour::WalkParameter() const {
    return Outfit == MiniGames::Outfit::Nurse ? "BossWalk" : "Walk";
}

void HospitalEscape_EscaperCharacterBehaviour::SetWalk(bool value) {
    if (Animator) Animator->SetBool(WalkParameter(), value);
}

void HospitalEscape_EscaperCharacterBehaviour::SetTrigger(const char* name) {
    if (Animator) Animator->SetTrigger(name);
}

void HospitalEscape_EscaperCharacterBehaviour::FocusAndLookAtObj(
    const engine::Vector3& targetPosition, float rotateTime) {
    const engine::Vector3 d = targetPosition - transform()->localPosition();
    // A target at his own position gives no direction to normalize, so he keeps his facing.
    if (glm::length(d) < 1e-6f) return;
    engine::Quaternion q = engine::Quat::LookRotation(engine::Vec3::Normalized(d));
    // Dropping x changes the quaternion's length, so it is normalized again before the Euler
    // conversion.
    q.x = 0.f;
    q = glm::normalize(q);
    engine::Tween::RotateLocal(gameObject(), engine::Quat::EulerAngles(q), rotateTime);
}

void HospitalEscape_EscaperCharacterBehaviour::FollowPath(
    const HospitalEscapePath& path, HospitalEscapeCollectableObject* endCollection) {
    // Traversing has to be true when a walk is started, or the queue is emptied here. The locked
    // door clears it in mid-walk, and the rest of the route is then dropped at the next call.
    if (!Traversing) {
        if (path) path->clear();
        engine::Tween::Cancel(gameObject());
    }
    // Nodes destroyed with their stage are passed over.
    while (path && !path->empty() && !path->front()) path->pop_front();
    if (path && !path->empty()) {
        Traversing = true;
        SetWalk(true);
        auto* node = path->front().get();
        path->pop_front();
        nextTargetPos = node->localPosition();
        // Nodes steer him only in the plane; he keeps his own height.
        nextTargetPos.y = transform()->localPosition().y;
        engine::Time::set_timeScale(1.f);
        FocusAndLookAtObj(nextTargetPos, kFaceTime);
        // A zero previousTargetPos means no node has been reached yet, so _speed keeps its initial
        // 1 and the segment takes 0.25 s. Later, 4 units give 4 * 0.25 = 1 s, and 10 units, being
        // above 9.3, give 20 * 0.25 = 5 s. _speed is thus a duration factor: larger is slower.
        if (previousTargetPos != engine::Vector3(0, 0, 0)) {
            const float distance = engine::Vec3::Distance(previousTargetPos, nextTargetPos);
            _speed = distance > kLongSegment ? distance * 2.f : distance;
        }
        engine::Ref<HospitalEscape_EscaperCharacterBehaviour> self(this);
        engine::Ref<HospitalEscapeCollectableObject> end(endCollection);
        engine::Tween::MoveLocal(gameObject(), nextTargetPos, _speed * kSecondsPerUnit)
            .SetOnComplete([self, path, end] {
                if (!self) return;
                self->previousTargetPos = self->nextTargetPos;
                self->FollowPath(path, end.get());
            });
        return;
    }
    Traversing = false;
    SetWalk(false);
    if (WillRespawn) {
        WillRespawn = false;
        Respawn();
    }
    if (!endCollection) return;
    // His trigger contact already began the unlock; walking on would call OnCollected again and
    // schedule a second OnUnlockDoor.
    if (endCollection->Collectable == Collectable::Door && Unlocking) return;
    nextTargetPos = endCollection->transform()->localPosition();
    nextTargetPos.y = transform()->localPosition().y;
    FocusAndLookAtObj(nextTargetPos, kFaceTime);
    engine::Ref<HospitalEscape_EscaperCharacterBehaviour> self(this);
    engine::Ref<HospitalEscapeCollectableObject> end(endCollection);
    engine::Tween::MoveLocal(gameObject(), nextTargetPos, kFaceTime).SetOnComplete([self, end] {
        if (!self) return;
        self->previousTargetPos = self->transform()->localPosition();
        if (end) end->OnCollected(self.get());
    });
}

// Shrinks him to nothing, moves him to StartingPos while he can't be seen, then grows him to 1.1.
// OnRespawn comes only after the growth, about 0.2 s after the start.
void HospitalEscape_EscaperCharacterBehaviour::Respawn() {
    if (PuffParent) PuffParent->SetActive(true);
    engine::Ref<HospitalEscape_EscaperCharacterBehaviour> self(this);
    engine::Tween::Scale(gameObject(), engine::Vector3(0, 0, 0), kShrinkTime).SetOnComplete([self] {
        if (!self) return;
        self->transform()->set_localPosition(self->StartingPos);
        engine::Tween::Scale(self->gameObject(), engine::Vector3(1, 1, 1) * kRespawnScale,
                             kGrowTime)
            .SetOnComplete([self] {
                if (self) self->OnRespawn.Raise();
            });
    });
}

void HospitalEscape_EscaperCharacterBehaviour::OnUnlockDoor() {
    if (auto* key = Key.get()) {
        engine::Ref<engine::GameObject> ref(key);
        engine::Tween::Scale(key, engine::Vector3(0, 0, 0), 0.1f).SetOnComplete([ref] {
            if (!ref) return;
            ref->SetActive(false);
            // The hidden key goes back to 0.06 because the next pick-up merely activates it and
            // would otherwise show it at zero size.
            const float s = kCarriedKeyScale;
            engine::Tween::Scale(ref.get(), engine::Vector3(s, s, s), 0.1f);
        });
    }
    // Raised at once, without waiting for the key to shrink.
    OnUnlock.Raise();
}

void HospitalEscape_EscaperCharacterBehaviour::ChangeOutfit(MiniGames::Collectable outfitType) {
    // This must precede the swap: WalkParameter still names the flag of the old outfit, on the old
    // animator.
    if (Animator) Animator->SetBool(WalkParameter(), false);
    SetTrigger("Spin");
    engine::Ref<HospitalEscape_EscaperCharacterBehaviour> self(this);
    engine::Tween::DelayedCall(kOutfitSwapDelay, [self, outfitType] {
        // A restart may have taken him away while the call waited.
        if (!self) return;
        if (self->Animator) self->Animator->gameObject()->SetActive(false);
        if (outfitType == Collectable::NurseOutfit) {
            self->Outfit = MiniGames::Outfit::Nurse;
            self->Animator = self->PoliceCostumeAnimator;
        } else {
            self->Outfit = MiniGames::Outfit::Thief;
            self->Animator = self->ThiefAnimator;
        }
        // Outfit and Animator must be the new ones by now, since the level's listener reads Outfit
        // to set radar colours and stealables. A listener may also destroy him, hence the second
        // test of self.
        self->OnOutfitChange.Raise();
        if (!self) return;
        auto* animator = self->Animator.get();
        if (animator) {
            animator->gameObject()->SetActive(true);
            animator->SetTrigger("SpinCont");
        }
        self->OnSwitchOutfit.Raise(
            animator ? animator->GetComponent<MiniGames::AnimatorEventTriggerController>()
                     : nullptr);
    });
}

void HospitalEscape_EscaperCharacterBehaviour::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    auto* go = other->gameObject();
    if (auto* collectable = go->GetComponent<HospitalEscapeCollectableObject>();
        collectable && !collectable->IsCollected && !IsCaught) {
        // An uncollected object, even a locked door, counts as a useful touch and cancels the puff
        // back.
        WillRespawn = false;
        if (collectable->Collectable == Collectable::Key) {
            OnKeyCollect.Raise();
            HasKey = true;
        }
        collectable->OnCollected(this);
    }
    auto* guard = go->GetComponent<HospitalEscapeNurseBehaviour>();
    if (!guard || IsCaught || Outfit == MiniGames::Outfit::Nurse || IsEscaped) return;
    // Set before OnFail, so further radar contacts return early and the failure is raised once.
    IsCaught = true;
    SetTrigger("Caught");
    guard->StopPatrol();
    if (DrawerStartPoint) guard->FocusAndLookAtObj(DrawerStartPoint->transform()->position(), 0.2f);
    if (guard->Animator) guard->Animator->SetTrigger("Busted");
    OnFail.Raise();
    if (engine::Tween::IsTweening(gameObject())) engine::Tween::Cancel(gameObject());
}

}  // namespace GameMechBehaviours::MiniGames
