/*
 * Tracks one piece of evidence from loading to reveal. InitObject must run first: it stores the
 * level and ties Collect to the animation event, which then triggers the reveal and passes the
 * piece's verdict to the level. _revealed never goes back to false, so a piece counts once.
 */
#include "minigames/suspiciouspartner/suspicious_partner_object.h"

#include "core/util/anim_event_trigger_detector.h"
#include "engine/anim/animator.h"
#include "minigames/suspiciouspartner/suspicious_partner_level.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(SuspiciousPartner_Object);

void SuspiciousPartner_Object::RegisterOperations(
    engine::Operations<SuspiciousPartner_Object>& ops) {
    ops.Add("SetAnimator", &SuspiciousPartner_Object::SetAnimator);
}

void SuspiciousPartner_Object::Reflect(engine::Fields& f) {
    f.Field("_objectIs", _objectIs);
    f.Field("_animator", _animator);
    f.Field("_animEvent", _animEvent);
}

// Removing before adding leaves a single subscription when the same piece is initialised again.
void SuspiciousPartner_Object::InitObject(SuspiciousPartner_Level* level) {
    _level = engine::Ref<SuspiciousPartner_Level>(level);
    if (auto* relay = _animEvent.get()) {
        relay->AnimEventOccuredNonParam.Remove(this, &SuspiciousPartner_Object::Collect);
        relay->AnimEventOccuredNonParam.Add(this, &SuspiciousPartner_Object::Collect);
    }
}

void SuspiciousPartner_Object::SetAnimator(const std::string& trigger) {
    if (auto* a = _animator.get()) a->SetTrigger(trigger);
}

void SuspiciousPartner_Object::Loading() {
    if (_revealed) return;
    SetAnimator("Loading");
}

void SuspiciousPartner_Object::Cancel() {
    SetAnimator("Cancel");
}

void SuspiciousPartner_Object::Collect() {
    // A piece shown again must not count twice, or the verdict comes early and the boxes run out.
    if (_revealed) return;
    // Set before the level is told, so a nested call to Collect already returns early.
    _revealed = true;
    SetAnimator("Collect");
    if (auto* level = _level.get()) level->OneMoreObjectSeen(_objectIs);
}

}  // namespace GameMechBehaviours::MiniGames

// Pairs each state's name with its number; no name stands for 0.
const engine::EnumTable& engine::EnumNames<GameMechBehaviours::MiniGames::StateOfSuspicion>::Get() {
    static const EnumTable table{{{"Innocent", 1}, {"Cheater", 2}}};
    return table;
}
