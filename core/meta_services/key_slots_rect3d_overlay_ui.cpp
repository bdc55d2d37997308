#include "core/meta_services/key_slots_rect3d_overlay_ui.h"

#include "core/game/game_data_manager.h"
#include "core/ui/overlays/floating3d_item_overlay_uis_handler.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"

namespace UI::Overlays {

ENGINE_REGISTER_COMPONENT(KeySlotsRect3DOverlayUI);

void KeySlotsRect3DOverlayUI::Reflect(engine::Fields& f) {
    Rect3DOverlayUI::Reflect(f);
    f.Field("_keySlots", _keySlots);
    f.Field("_slotKeys", _slotKeys);
    f.Field("_flyingKey", _flyingKey);
    f.Field("_overlayCamera", _overlayCamera);
    f.Field("_flyTime", _flyTime);
}

engine::GameObject* KeySlotsRect3DOverlayUI::FlyingKey() const {
    return _flyingKey.get();
}

int KeySlotsRect3DOverlayUI::FilledSlotCount() const {
    int n = 0;
    for (auto& key : _slotKeys) n += key && key->activeSelf();
    return n;
}

void KeySlotsRect3DOverlayUI::OnBeforeOpen(const std::any& parameters) {
    Rect3DOverlayUI::OnBeforeOpen(parameters);
    const int saved = Managers::GameDataManager::HasInstance()
                          ? Managers::GameDataManager::KeyCount()
                          : 0;
    for (size_t i = 0; i < _slotKeys.size(); ++i)
        if (auto* key = _slotKeys[i].get()) key->SetActive(static_cast<int>(i) < saved);
    if (auto* flying = _flyingKey.get()) flying->SetActive(false);
}

void KeySlotsRect3DOverlayUI::PlaceKey(int slotIndex, engine::GameObject* keyObject,
                                       std::function<void()> onComplete) {
    engine::Vector3 from = keyObject ? keyObject->transform()->position() : engine::Vector3(0.f);
    engine::Quaternion rotation =
        keyObject ? keyObject->transform()->rotation() : engine::Quaternion(1, 0, 0, 0);
    Fly(slotIndex, from, rotation, std::move(onComplete));
}

void KeySlotsRect3DOverlayUI::PlaceKey(int slotIndex, const engine::Vector3& screenPosition,
                                       const engine::Quaternion& rotation,
                                       std::function<void()> onComplete) {
    engine::Vector3 screen = screenPosition;
    engine::Camera* cam = _overlayCamera.get();
    if (cam && slotIndex >= 0 && slotIndex < static_cast<int>(_keySlots.size()) &&
        _keySlots[static_cast<size_t>(slotIndex)])
        screen.z = cam->WorldToScreenPoint(_keySlots[static_cast<size_t>(slotIndex)]->position()).z;
    Fly(slotIndex, Floating3DItemOverlayUIsHandler::ScreenPointToOverlayUIPoint(screen), rotation,
        std::move(onComplete));
}

void KeySlotsRect3DOverlayUI::Fly(int slotIndex, const engine::Vector3& from,
                                  const engine::Quaternion& rotation,
                                  std::function<void()> onComplete) {
    if (slotIndex < 0 || slotIndex >= static_cast<int>(_keySlots.size()) ||
        !_keySlots[static_cast<size_t>(slotIndex)]) {
        engine::Log::Error("KeySlotsRect3DOverlayUI: no key slot {}", slotIndex);
        return;
    }
    engine::Transform* slot = _keySlots[static_cast<size_t>(slotIndex)].get();
    engine::Ref<engine::GameObject> slotKey;
    if (slotIndex < static_cast<int>(_slotKeys.size()))
        slotKey = _slotKeys[static_cast<size_t>(slotIndex)];
    auto land = [slotKey, flying = _flyingKey, onComplete = std::move(onComplete)] {
        if (auto* f = flying.get()) f->SetActive(false);
        if (auto* k = slotKey.get()) k->SetActive(true);
        if (onComplete) onComplete();
    };
    engine::GameObject* flying = _flyingKey.get();
    if (!flying) {
        land();
        return;
    }
    flying->transform()->set_position(from);
    flying->transform()->set_rotation(rotation);
    flying->SetActive(true);
    // The key flies whatever the time scale (the third key opens the chest room at time 0).
    engine::Tween::Rotate(flying, engine::Quat::EulerAngles(slot->rotation()), _flyTime)
        .SetIgnoreTimeScale(true);
    engine::Tween::Move(flying, slot->position(), _flyTime)
        .SetIgnoreTimeScale(true)
        .SetOnComplete(std::move(land));
}

}  // namespace UI::Overlays
