/*
 * Fills the key bar from the saved count when the overlay opens, and sends won keys to their
 * slots. Both PlaceKey overloads only set where the overlay's one moving key starts; FlyMovingKey
 * then hands it to the slot, which runs the flight. At landing the moving key is hidden, then the
 * caller's callback runs, then the slot shows its own key.
 */
#include "core/meta_services/key_slots_rect3d_overlay_ui.h"

#include <algorithm>

#include "core/game/game_data_manager.h"
#include "core/meta_services/key_slot_rect3d_overlay_ui_element.h"
#include "core/ui/overlays/floating3d_item_overlay_uis_handler.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace UI::Overlays {

ENGINE_REGISTER_COMPONENT(KeySlotsRect3DOverlayUI);

void KeySlotsRect3DOverlayUI::Reflect(engine::Fields& f) {
    Rect3DOverlayUI::Reflect(f);
    f.Field("_movingKey", _movingKey);
    f.Field("_keySlots", _keySlots);
}

KeySlotsRect3DOverlayUI::KeySlot* KeySlotsRect3DOverlayUI::Slot(int index) const {
    if (index < 0 || index >= static_cast<int>(_keySlots.size())) return nullptr;
    return _keySlots[static_cast<size_t>(index)].get();
}

void KeySlotsRect3DOverlayUI::OnBeforeOpen(const std::any& parameters) {
    Rect3DOverlayUI::OnBeforeOpen(parameters);
    const int saved =
        Managers::GameDataManager::HasInstance() ? Managers::GameDataManager::KeyCount() : 0;
    // A stored count past the bar (edited prefs, an older build) fills the bar and no more.
    const int k = std::clamp(saved, 0, kSlotCount);
    // The two loops cover each slot once, so keys left from an earlier opening are cleared: a
    // count of 2 shows slots 0 and 1 and hides slot 2.
    for (int i = 0; i < k; ++i)
        if (auto* slot = Slot(i)) slot->ActivateKey();
    for (int i = k; i < kSlotCount; ++i)
        if (auto* slot = Slot(i)) slot->DeActivateKey();
}

void KeySlotsRect3DOverlayUI::PlaceKey(int slotIndex, engine::GameObject* keyObject,
                                       std::function<void()> onComplete) {
    // The moving key copies the pose and flies in place of keyObject, which is neither moved nor
    // hidden here.
    if (auto* moving = _movingKey.get(); moving && keyObject) {
        moving->set_position(keyObject->transform()->position());
        moving->set_rotation(keyObject->transform()->rotation());
    }
    FlyMovingKey(slotIndex, std::move(onComplete));
}

void KeySlotsRect3DOverlayUI::PlaceKey(int slotIndex, const engine::Vector3& screenPosition,
                                       const engine::Quaternion&,
                                       std::function<void()> onComplete) {
    // The point's own z is replaced by the overlay's, so the flight starts at the overlay's depth.
    if (auto* moving = _movingKey.get())
        moving->set_position(Floating3DItemOverlayUIsHandler::ScreenPointToOverlayUIPoint(
            {screenPosition.x, screenPosition.y, transform()->position().z}));
    FlyMovingKey(slotIndex, std::move(onComplete));
}

void KeySlotsRect3DOverlayUI::FlyMovingKey(int slotIndex, std::function<void()> onComplete) {
    KeySlot* slot = Slot(slotIndex);
    // A bad index leaves before the moving key is shown, and onComplete is dropped without being
    // called.
    if (!slot) {
        engine::Log::Error("KeySlotsRect3DOverlayUI: no key slot {}", slotIndex);
        return;
    }
    // Without a moving key the slot gets null and lands at once, so the callback still runs.
    engine::GameObject* moving = _movingKey ? _movingKey->gameObject() : nullptr;
    if (moving) moving->SetActive(true);
    engine::Ref<engine::Transform> movingRef = _movingKey;
    slot->PlaceKey(moving, [movingRef, onComplete = std::move(onComplete)] {
        if (auto* m = movingRef.get()) m->gameObject()->SetActive(false);
        if (onComplete) onComplete();
    });
}

}  // namespace UI::Overlays
