/*
 * Shows or hides a slot's own key and flies another key object onto the slot with a tween. At
 * landing the caller's callback runs first and the slot's key appears after it; with no object to
 * fly, both happen at once inside PlaceKey.
 */
#include "core/meta_services/key_slot_rect3d_overlay_ui_element.h"

#include <cmath>

#include "core/util/l_tween_extension.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace UI::Overlays::Rect3DOverlayUIElements {

ENGINE_REGISTER_COMPONENT(KeySlotRect3DOverlayUIElement);

void KeySlotRect3DOverlayUIElement::Reflect(engine::Fields& f) {
    Rect3DOverlayUIElement::Reflect(f);
    f.Field("_activeKey", _activeKey);
}

void KeySlotRect3DOverlayUIElement::ActivateKey() {
    if (auto* key = _activeKey.get()) key->SetActive(true);
}

void KeySlotRect3DOverlayUIElement::DeActivateKey() {
    if (auto* key = _activeKey.get()) key->SetActive(false);
}

bool KeySlotRect3DOverlayUIElement::IsKeyActive() const {
    auto* key = _activeKey.get();
    return key && key->activeSelf();
}

void KeySlotRect3DOverlayUIElement::PlaceKey(engine::GameObject* keyObject,
                                             std::function<void()> onComplete) {
    // Cancelling with completion runs the earlier flight's landing now, so its caller still gets
    // the callback before the new flight begins.
    if (_moveTween) _moveTween->Cancel(true);
    _moveTween.reset();
    // The slot may be destroyed before the tween ends, so the landing checks this reference; the
    // caller's callback runs either way.
    engine::Ref<KeySlotRect3DOverlayUIElement> self(this);
    auto land = [self, onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
        if (self) self->ActivateKey();
    };
    if (!keyObject) {
        land();
        return;
    }
    const engine::Vector3 target = transform()->position();
    const float distance = engine::Vec3::Distance(keyObject->transform()->position(), target);
    // The square root keeps long flights short: 9 units take 3 s, 0.25 units take 0.5 s.
    auto& flight = engine::Tween::Move(keyObject, target, std::sqrt(distance))
                       .SetEase(engine::Ease::InBack)
                       .SetIgnoreTimeScale(true)
                       .SetOnComplete(std::move(land));
    // The handle names the flying key, which owns the tween, so a cancel reaches it.
    _moveTween = Utilities::LTweenExtension::GetWrapped(flight, keyObject);
}

}  // namespace UI::Overlays::Rect3DOverlayUIElements
