#pragma once
// The key bubble: it drifts over the minigame carrying a key; a tap (or the level's end, through
// PopIfNotPopped) pops it once per level and hands the key to the key manager.
#include "core/ui/overlays/floating3d_item_overlay_ui_element.h"
#include "engine/core/event.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace UI::Overlays {

class Floating3DRewardedKeyBubbleUIElement : public Floating3DItemOverlayUIElement {
    ENGINE_COMPONENT(Floating3DRewardedKeyBubbleUIElement)
public:
    static constexpr const char* kPopEvent = "GD_KeyBalloon_Pop";

    // The popped bubble; raised for every pop, tapped or not.
    static engine::Event<Floating3DItemOverlayUIElement*> Popped;

    // The key shown inside the bubble.
    engine::GameObject* KeyObject() const;
    bool IsPopped() const { return _isPopped; }
    bool IsBlocked() const { return _isBlocked; }

    void ResetBubble();
    // Pops it (as a pop outside the level's play) unless it popped already; true when it did.
    bool PopIfNotPopped();

    void Reflect(engine::Fields& f) override;

protected:
    void OnTappedOnTheItem() override;
    void OnHitToBorder() override {}

private:
    void Pop(bool duringLevel);
    void SetCollidersEnabled(bool value);

    engine::Ref<engine::GameObject> _keyObject;
    engine::Ref<engine::Animator> _animator;
    bool _isPopped = false;
    bool _isBlocked = false;
};

}  // namespace UI::Overlays
