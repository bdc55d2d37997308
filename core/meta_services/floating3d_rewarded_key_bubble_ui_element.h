#pragma once
// The key bubble: it drifts over the minigame carrying a key; a tap (or the level's end, through
// the overlay's PopIfNotPopped) pops it and hands the key to the key manager through Popped.
#include <vector>

#include "core/ui/overlays/floating3d_item_overlay_ui_element.h"
#include "engine/core/event.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
}  // namespace engine
namespace Utilities {
class AnimEventTriggerDetector;
}

namespace UI::Overlays {

class Floating3DRewardedKeyBubbleUIElement : public Floating3DItemOverlayUIElement {
    ENGINE_COMPONENT(Floating3DRewardedKeyBubbleUIElement)
public:
    static constexpr const char* kPopEvent = "GD_KeyBalloon_Pop";

    // The popped bubble; raised for every pop, tapped or not.
    static engine::Event<Floating3DItemOverlayUIElement*> Popped;

    // True only after a pop by the player's tap; a reset and a level-end pop clear it.
    bool IsInGamePopped() const { return _isInGamePopped; }
    void set_IsInGamePopped(bool value) { _isInGamePopped = value; }
    bool IsBlocked() const { return _blocked; }

    // The key shown inside the bubble.
    engine::GameObject* KeyObject() const;

    // Floating again, key shown, tappable.
    void ResetBubble();
    // A tap pop (true) or a level-end pop (false).
    void Pop(bool isInGamePop);

    void Reflect(engine::Fields& f) override;
    void OnEnable() override;

protected:
    void OnTappedOnTheItem() override;
    void OnHitToBorder() override;

private:
    void SetCollidersEnabled(bool value);

    bool _isInGamePopped = false;
    engine::Ref<engine::GameObject> _keyObject;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<Utilities::AnimEventTriggerDetector> _animEventTriggerDetector;
    std::vector<engine::Ref<engine::Collider>> _colliders;
    bool _blocked = false;
};

}  // namespace UI::Overlays
