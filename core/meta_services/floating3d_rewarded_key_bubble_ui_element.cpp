/*
 * Moves a key bubble between floating and popped. Enabling or resetting it arms it; a tap goes
 * through OnTappedOnTheItem to Pop, while a level-end pop calls Pop directly. Pop reports the
 * event, stops movement and colliders, and raises the shared Popped event last.
 */
#include "core/meta_services/floating3d_rewarded_key_bubble_ui_element.h"

#include "core/util/anim_event_trigger_detector.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "engine/physics/collider.h"
#include "services/analytics/bc_analytics_utility.h"

namespace UI::Overlays {

ENGINE_REGISTER_COMPONENT(Floating3DRewardedKeyBubbleUIElement);

engine::Event<Floating3DItemOverlayUIElement*> Floating3DRewardedKeyBubbleUIElement::Popped;

// The event is static, so its listeners would otherwise survive into the next run.
ENGINE_STATIC_RESET([] { Floating3DRewardedKeyBubbleUIElement::Popped.Clear(); });

void Floating3DRewardedKeyBubbleUIElement::Reflect(engine::Fields& f) {
    Floating3DItemOverlayUIElement::Reflect(f);
    f.Field("_keyObject", _keyObject);
    f.Field("_animator", _animator);
    f.Field("_animEventTriggerDetector", _animEventTriggerDetector);
    f.Field("_colliders", _colliders);
}

engine::GameObject* Floating3DRewardedKeyBubbleUIElement::KeyObject() const {
    return _keyObject.get();
}

void Floating3DRewardedKeyBubbleUIElement::OnEnable() {
    ResetBubble();
}

void Floating3DRewardedKeyBubbleUIElement::ResetBubble() {
    StartFloating();
    if (auto* key = _keyObject.get()) key->SetActive(true);
    _isInGamePopped = false;
    _blocked = false;
    // The trigger is set only on a running animator; the rest of the reset doesn't depend on it.
    if (auto* anim = _animator.get(); anim && anim->isActiveAndEnabled()) anim->SetTrigger("Reset");
    SetCollidersEnabled(true);
}

// Blocked before popping, so further taps are ignored until ResetBubble.
void Floating3DRewardedKeyBubbleUIElement::OnTappedOnTheItem() {
    if (_blocked) return;
    _blocked = true;
    Pop(true);
}

// The flag is set first so that listeners of Popped can read from the bubble which kind of pop it
// was.
void Floating3DRewardedKeyBubbleUIElement::Pop(bool isInGamePop) {
    _isInGamePopped = isInGamePop;
    BC_AnalyticsUtility::SendEventWithParameters(
        kPopEvent, AnalyticParameters{{"DuringLevel", isInGamePop ? 1 : 0}}, true, true);
    StopFloating();
    SetCollidersEnabled(false);
    // A bubble authored without its animator still pops; it only has nothing to play.
    if (auto* anim = _animator.get()) anim->SetTrigger("Pop");
    Popped.Raise(this);
}

void Floating3DRewardedKeyBubbleUIElement::OnHitToBorder() {
    if (auto* anim = _animator.get()) anim->SetTrigger("Hit");
}

void Floating3DRewardedKeyBubbleUIElement::SetCollidersEnabled(bool value) {
    for (auto& collider : _colliders)
        if (auto* c = collider.get()) c->set_enabled(value);
}

}  // namespace UI::Overlays
