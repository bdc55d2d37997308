#pragma once
// The three key slots pinned to the screen. A collected key flies in from where it was (a key
// object, or a point on the screen) into its slot; the slots show the saved keys each time the
// overlay opens.
#include <functional>
#include <vector>

#include "core/ui/overlays/rect3d_overlay_ui.h"
#include "engine/math/math.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace UI::Overlays {

class KeySlotsRect3DOverlayUI : public Rect3DOverlayUI {
    ENGINE_COMPONENT(KeySlotsRect3DOverlayUI)
public:
    static constexpr int kSlotCount = 3;

    KeySlotsRect3DOverlayUI() { _type = OverlayTypes::KeySlotsRect3DOverlayUI; }

    void PlaceKey(int slotIndex, engine::GameObject* keyObject, std::function<void()> onComplete);
    void PlaceKey(int slotIndex, const engine::Vector3& screenPosition,
                  const engine::Quaternion& rotation, std::function<void()> onComplete);

    // Slots showing a key now.
    int FilledSlotCount() const;
    engine::GameObject* FlyingKey() const;

    void Reflect(engine::Fields& f) override;

protected:
    void OnBeforeOpen(const std::any& parameters) override;
    void OnAfterOpen(const std::any&) override {}
    void OnBeforeClose() override {}
    void OnAfterClose() override {}

private:
    void Fly(int slotIndex, const engine::Vector3& from, const engine::Quaternion& rotation,
             std::function<void()> onComplete);

    std::vector<engine::Ref<engine::Transform>> _keySlots;
    // The key each slot shows once it is filled.
    std::vector<engine::Ref<engine::GameObject>> _slotKeys;
    engine::Ref<engine::GameObject> _flyingKey;
    // The camera that draws the overlay plane; screen points are taken to the slots' depth.
    engine::Ref<engine::Camera> _overlayCamera;
    float _flyTime = 0.5f;
};

}  // namespace UI::Overlays
