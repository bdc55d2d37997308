#pragma once
// The three key slots pinned to the screen. A won key flies in from where it was (the bubble's
// key, or a point on the screen where a minigame collected it) into the next free slot; the slots
// show the saved keys each time the overlay opens.
#include <functional>
#include <vector>

#include "core/ui/overlays/rect3d_overlay_ui.h"
#include "engine/math/math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace UI::Overlays::Rect3DOverlayUIElements {
class KeySlotRect3DOverlayUIElement;
}

namespace UI::Overlays {

class KeySlotsRect3DOverlayUI : public Rect3DOverlayUI {
    ENGINE_COMPONENT(KeySlotsRect3DOverlayUI)
public:
    static constexpr int kSlotCount = 3;
    using KeySlot = Rect3DOverlayUIElements::KeySlotRect3DOverlayUIElement;

    KeySlotsRect3DOverlayUI() { _type = OverlayTypes::KeySlotsRect3DOverlayUI; }

    // A key already shown in the overlay space flies from its place; the caller hides it.
    void PlaceKey(int slotIndex, engine::GameObject* keyObject, std::function<void()> onComplete);
    // A key collected inside a minigame flies from under that screen point, at the overlay's own
    // depth; the moving key keeps the orientation it has.
    void PlaceKey(int slotIndex, const engine::Vector3& screenPosition,
                  const engine::Quaternion& rotation, std::function<void()> onComplete);

    KeySlot* Slot(int index) const;
    engine::Transform* MovingKey() const { return _movingKey.get(); }

    void Reflect(engine::Fields& f) override;

protected:
    void OnBeforeOpen(const std::any& parameters) override;
    void OnAfterOpen(const std::any&) override {}
    void OnBeforeClose() override {}
    void OnAfterClose() override {}

private:
    void FlyMovingKey(int slotIndex, std::function<void()> onComplete);

    engine::Ref<engine::Transform> _movingKey;
    std::vector<engine::Ref<KeySlot>> _keySlots;
};

}  // namespace UI::Overlays
