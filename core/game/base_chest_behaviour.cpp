/*
 * Turns a tap into the derived chest's OnClicked, and an event inside the opening animation into a
 * payout. PlayOpenAnimation pays nothing itself: ChestOpened is raised only once the detector
 * relays the "Opened" key. The amount is read at that moment, so SetMoneyAmount has to run before
 * the event arrives.
 */
#include "core/game/base_chest_behaviour.h"

#include <fmt/format.h>

#include "core/feedback/vibration_manager.h"
#include "core/util/anim_event_trigger_detector.h"
#include "engine/anim/animator.h"
#include "engine/core/statics.h"
#include "engine/render/text_mesh.h"

ENGINE_REGISTER_COMPONENT(BaseChestBehaviour);

engine::Event<int, bool, bool> BaseChestBehaviour::ChestOpened;

// The event is static and outlives each chest, so its subscribers are dropped with the other
// statics.
ENGINE_STATIC_RESET([] { BaseChestBehaviour::ChestOpened.Clear(); });

void BaseChestBehaviour::Reflect(engine::Fields& f) {
    f.Field("_moneyAmountText", _moneyAmountText);
    f.Field("_animator", _animator);
    f.Field("_animEventTriggerDetector", _animEventTriggerDetector);
}

void BaseChestBehaviour::Awake() {
    if (auto* relay = _animEventTriggerDetector.get())
        relay->AnimEventOccured.Add(this, &BaseChestBehaviour::OnAnimEvent);
}

void BaseChestBehaviour::OnDestroy() {
    if (auto* relay = _animEventTriggerDetector.get())
        relay->AnimEventOccured.Remove(this, &BaseChestBehaviour::OnAnimEvent);
}

void BaseChestBehaviour::OnPointerClick(engine::PointerEventData&) {
    OnClicked();
}

void BaseChestBehaviour::SetMoneyAmount(int amount) {
    _containingMoney = amount;
    if (auto* text = _moneyAmountText.get()) text->set_text(fmt::format("{0}", amount));
}

void BaseChestBehaviour::PlayOpenAnimation() {
    Managers::VibrationManager::Vibrate(HapticKind::Success);
    if (auto* anim = _animator.get()) anim->SetTrigger("Open");
}

void BaseChestBehaviour::OnAnimEvent(const std::string& eventKey) {
    // Other keys relayed by the same detector must not pay out.
    if (eventKey != kOpenedEvent) return;
    ChestOpened.Raise(_containingMoney, IsRewarded(), IsPrimaryScore());
}
