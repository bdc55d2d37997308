#pragma once
// One of the three key slots. A won key flies into it (sqrt(distance) seconds, ease-in-back,
// whatever the time scale: the third key flies while the chest room holds the game at time 0)
// and the slot shows its own key once the flight lands.
#include <functional>
#include <memory>

#include "core/ui/overlays/rect3d_overlay_ui_element.h"
#include "core/util/tween_wrapper.h"

namespace engine {
class GameObject;
}

namespace UI::Overlays::Rect3DOverlayUIElements {

class KeySlotRect3DOverlayUIElement : public Rect3DOverlayUIElement {
    ENGINE_COMPONENT(KeySlotRect3DOverlayUIElement)
public:
    void ActivateKey();
    void DeActivateKey();
    bool IsKeyActive() const;
    // Flies keyObject onto the slot; an earlier flight still under way lands where it is first.
    void PlaceKey(engine::GameObject* keyObject, std::function<void()> onComplete);
    // The running flight, or none.
    const Utilities::TweenWrapper* MoveTween() const { return _moveTween.get(); }

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::GameObject> _activeKey;
    std::shared_ptr<Utilities::TweenWrapper> _moveTween;
};

}  // namespace UI::Overlays::Rect3DOverlayUIElements
