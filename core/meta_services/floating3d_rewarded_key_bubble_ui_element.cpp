#include "core/meta_services/floating3d_rewarded_key_bubble_ui_element.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "engine/physics/collider.h"
#include "services/analytics/bc_analytics_utility.h"

namespace UI::Overlays {

ENGINE_REGISTER_COMPONENT(Floating3DRewardedKeyBubbleUIElement);

engine::Event<Floating3DItemOverlayUIElement*> Floating3DRewardedKeyBubbleUIElement::Popped;

ENGINE_STATIC_RESET([] { Floating3DRewardedKeyBubbleUIElement::Popped.Clear(); });

void Floating3DRewardedKeyBubbleUIElement::Reflect(engine::Fields& f) {
    Floating3DItemOverlayUIElement::Reflect(f);
    f.Field("_keyObject", _keyObject);
    f.Field("_animator", _animator);
}

engine::GameObject* Floating3DRewardedKeyBubbleUIElement::KeyObject() const {
    return _keyObject.get();
}

void Floating3DRewardedKeyBubbleUIElement::ResetBubble() {
    StartFloating();
    if (auto* key = _keyObject.get()) key->SetActive(true);
    _isPopped = false;
    _isBlocked = false;
    if (auto* anim = _animator.get(); anim && anim->isActiveAndEnabled()) anim->SetTrigger("Reset");
    SetCollidersEnabled(true);
}

bool Floating3DRewardedKeyBubbleUIElement::PopIfNotPopped() {
    if (_isPopped) return false;
    Pop(false);
    return true;
}

void Floating3DRewardedKeyBubbleUIElement::OnTappedOnTheItem() {
    if (_isPopped || _isBlocked) return;
    Pop(true);
}

void Floating3DRewardedKeyBubbleUIElement::Pop(bool duringLevel) {
    _isPopped = true;
    _isBlocked = true;
    BC_AnalyticsUtility::SendEventWithParameters(
        kPopEvent, AnalyticParameters{{"DuringLevel", duringLevel}}, true, false);
    StopFloating();
    SetCollidersEnabled(false);
    if (auto* anim = _animator.get(); anim && anim->isActiveAndEnabled()) anim->SetTrigger("Pop");
    Popped.Raise(this);
}

void Floating3DRewardedKeyBubbleUIElement::SetCollidersEnabled(bool value) {
    for (auto* collider : GetComponentsInChildren<engine::Collider>(true))
        collider->set_enabled(value);
}

}  // namespace UI::Overlays
