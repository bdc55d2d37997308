#include "core/game/base_chest_behaviour.h"

#include "core/game/game_config.h"
#include "core/util/anim_event_trigger_detector.h"
#include "core/util/random.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/statics.h"

ENGINE_REGISTER_COMPONENT(BaseChestBehaviour);

engine::Event<int, bool, bool> BaseChestBehaviour::ChestOpened;

ENGINE_STATIC_RESET([] { BaseChestBehaviour::ChestOpened.Clear(); });

void BaseChestBehaviour::RegisterOperations(engine::Operations<BaseChestBehaviour>& ops) {
    ops.Add("OnAnimEvent", &BaseChestBehaviour::OnAnimEvent);
    ops.Add("OpenChest", &BaseChestBehaviour::OpenChest);
}

void BaseChestBehaviour::Reflect(engine::Fields& f) {
    f.Field("_isRewarded", _isRewarded);
    f.Field("_isPrimaryScore", _isPrimaryScore);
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

void BaseChestBehaviour::ResetChest() {
    _isOpened = false;
    _paid = false;
    _amount = 0;
    if (auto* anim = _animator.get(); anim && anim->isActiveAndEnabled()) anim->SetTrigger("Reset");
}

void BaseChestBehaviour::OpenChest() {
    if (_isOpened) return;
    _isOpened = true;
    const int low = _isRewarded ? GameConfig::MegaChestMinScore() : GameConfig::NormalChestMinScore();
    const int high = _isRewarded ? GameConfig::MegaChestMaxScore() : GameConfig::NormalChestMaxScore();
    _amount = Utilities::Random::Range(low, high + 1);
    if (auto* anim = _animator.get(); anim && anim->isActiveAndEnabled())
        anim->SetTrigger("Open");
    else
        OnAnimEvent(kOpenedEvent);  // nothing to play: open at once
}

void BaseChestBehaviour::OnAnimEvent(const std::string& eventKey) {
    if (eventKey != kOpenedEvent || !_isOpened || _paid) return;
    _paid = true;
    ChestOpened.Raise(_amount, _isRewarded, _isPrimaryScore);
}

void BaseChestBehaviour::OnPointerDown(engine::PointerEventData&) {
    Tapped.Raise(this);
}
